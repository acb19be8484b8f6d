// Draws the built-in navigation pictures and writes them as GIF89a files and
// as a C++ source holding their bytes, so the program carries them without
// any image library.
//
// Usage: navgen OUTPUT_FOLDER

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSize = 24;

// Palette indexes. Index 0 is the transparent colour.
enum : std::uint8_t { Clear, White, ButtonFill, ButtonShine, ButtonEdge, StopFill, StopShine, StopEdge };

constexpr std::array<std::uint32_t, 8> kPalette = {
    0xFF00FF, // transparent (never shown)
    0xFFFFFF, // glyphs
    0x4F9CE0, // light-blue button
    0x8CC4F2, // its upper half
    0x22609E, // its rim, and the house
    0xD83A32, // red button
    0xEE7A70, // its upper half
    0x8E1A14, // its rim
};

struct Point
{
    double X, Y;
};

using Image = std::array<std::uint8_t, kSize * kSize>;

// Whether the centre of pixel (x, y) lies inside the convex polygon.
bool Inside(const std::vector<Point> &polygon, int x, int y)
{
    const double px = x + 0.5;
    const double py = y + 0.5;
    bool positive = false;
    bool negative = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point &a = polygon[i];
        const Point &b = polygon[(i + 1) % polygon.size()];
        const double cross = (b.X - a.X) * (py - a.Y) - (b.Y - a.Y) * (px - a.X);
        if (cross > 0)
            positive = true;
        if (cross < 0)
            negative = true;
    }
    return !(positive && negative);
}

void FillPolygon(Image &image, const std::vector<Point> &polygon, std::uint8_t colour)
{
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (Inside(polygon, x, y))
                image[std::size_t(y * kSize + x)] = colour;
}

void FillRect(Image &image, int left, int top, int right, int bottom, std::uint8_t colour)
{
    FillPolygon(image,
                {{double(left), double(top)},
                 {double(right), double(top)},
                 {double(right), double(bottom)},
                 {double(left), double(bottom)}},
                colour);
}

// Whether pixel (x, y) lies in the rectangle [l, r) x [t, b) with corners
// rounded by radius.
bool InRoundRect(int x, int y, double l, double t, double r, double b, double radius)
{
    const double px = x + 0.5;
    const double py = y + 0.5;
    if (px < l || px > r || py < t || py > b)
        return false;
    const double cx = px < l + radius ? l + radius : px > r - radius ? r - radius : px;
    const double cy = py < t + radius ? t + radius : py > b - radius ? b - radius : py;
    const double dx = px - cx;
    const double dy = py - cy;
    return dx * dx + dy * dy <= radius * radius;
}

Image Button(std::uint8_t fill, std::uint8_t shine, std::uint8_t edge)
{
    Image image{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint8_t &pixel = image[std::size_t(y * kSize + x)];
            if (InRoundRect(x, y, 2, 2, 22, 22, 5))
                pixel = y < 12 ? shine : fill;
            else if (InRoundRect(x, y, 1, 1, 23, 23, 6))
                pixel = edge;
        }
    return image;
}

Image Mirror(const Image &image)
{
    Image mirrored{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            mirrored[std::size_t(y * kSize + x)] = image[std::size_t(y * kSize + (kSize - 1 - x))];
    return mirrored;
}

Image Previous()
{
    Image image = Button(ButtonFill, ButtonShine, ButtonEdge);
    FillPolygon(image, {{7, 12}, {16, 6}, {16, 18}}, White);
    return image;
}

Image First()
{
    Image image = Button(ButtonFill, ButtonShine, ButtonEdge);
    FillRect(image, 6, 6, 9, 18, White);
    FillPolygon(image, {{9, 12}, {18, 6}, {18, 18}}, White);
    return image;
}

Image Home()
{
    Image image{};
    FillRect(image, 15, 3, 18, 9, ButtonEdge);                      // chimney
    FillPolygon(image, {{12, 1.5}, {23, 12}, {1, 12}}, ButtonEdge); // roof
    FillRect(image, 4, 11, 20, 22, ButtonEdge);                     // walls
    FillRect(image, 10, 14, 14, 22, White);                         // door
    return image;
}

Image Stop()
{
    Image image = Button(StopFill, StopShine, StopEdge);
    FillRect(image, 7, 7, 17, 17, White);
    return image;
}

// LZW-compressed image data as GIF wants it: variable code width, least
// significant bit first, clear code at the start and whenever the table
// fills.
std::vector<std::uint8_t> Lzw(const Image &image, int minCodeSize)
{
    std::vector<std::uint8_t> out;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    int codeSize = minCodeSize + 1;
    auto emit = [&](int code) {
        bitBuffer |= std::uint32_t(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            out.push_back(std::uint8_t(bitBuffer & 0xFF));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    std::map<std::pair<int, int>, int> table;
    int maxCode = endCode;

    emit(clearCode);
    int prefix = image[0];
    for (std::size_t i = 1; i < image.size(); ++i) {
        const int pixel = image[i];
        const auto found = table.find({prefix, pixel});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        table[{prefix, pixel}] = ++maxCode;
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        if (maxCode == 4095) {
            emit(clearCode);
            table.clear();
            codeSize = minCodeSize + 1;
            maxCode = endCode;
        }
        prefix = pixel;
    }
    emit(prefix);
    emit(endCode);
    if (bitCount > 0)
        out.push_back(std::uint8_t(bitBuffer & 0xFF));
    return out;
}

std::vector<std::uint8_t> Gif(const Image &image)
{
    std::vector<std::uint8_t> gif;
    auto bytes = [&gif](std::initializer_list<int> values) {
        for (int v : values)
            gif.push_back(std::uint8_t(v));
    };
    auto word = [&gif](int v) {
        gif.push_back(std::uint8_t(v & 0xFF));
        gif.push_back(std::uint8_t(v >> 8));
    };
    for (char c : std::string("GIF89a"))
        gif.push_back(std::uint8_t(c));
    word(kSize);
    word(kSize);
    bytes({0xF2, 0, 0}); // global colour table of 8 entries, 8 bits per primary
    for (std::uint32_t rgb : kPalette)
        bytes({int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF});
    bytes({0x21, 0xF9, 4, 0x01, 0, 0, Clear, 0}); // graphic control: index 0 is transparent
    bytes({0x2C});
    word(0);
    word(0);
    word(kSize);
    word(kSize);
    bytes({0});
    const int minCodeSize = 3;
    bytes({minCodeSize});
    const std::vector<std::uint8_t> data = Lzw(image, minCodeSize);
    for (std::size_t pos = 0; pos < data.size(); pos += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - pos);
        gif.push_back(std::uint8_t(n));
        gif.insert(gif.end(), data.begin() + std::ptrdiff_t(pos), data.begin() + std::ptrdiff_t(pos + n));
    }
    bytes({0, 0x3B});
    return gif;
}

struct Picture
{
    const char *Resource;
    const char *FileName;
    Image Pixels;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: navgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const Image first = First();
    const Image previous = Previous();
    const std::vector<Picture> pictures = {
        {"RC_FIRST", "first.gif", first},       {"RC_PREV", "prev.gif", previous},
        {"RC_HOME", "home.gif", Home()},        {"RC_NEXT", "next.gif", Mirror(previous)},
        {"RC_LAST", "last.gif", Mirror(first)}, {"RC_STOP", "pause.gif", Stop()},
    };

    std::ostringstream source;
    source << "// Generated by navgen; do not edit.\n#include \"NavImageData.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::vector<std::uint8_t> gif = Gif(pictures[i].Pixels);
        std::ofstream file(folder + "/" + pictures[i].FileName, std::ios::binary);
        file.write(reinterpret_cast<const char *>(gif.data()), std::streamsize(gif.size()));
        if (!file) {
            std::fprintf(stderr, "navgen: cannot write %s/%s\n", folder.c_str(), pictures[i].FileName);
            return 1;
        }
        source << "const unsigned char kImage" << i << "[] = {";
        for (std::size_t k = 0; k < gif.size(); ++k)
            source << (k % 16 == 0 ? "\n    " : " ") << int(gif[k]) << ",";
        source << "\n};\n";
    }
    source << "} // namespace\n\nconst TNavImageData kNavImageData[] = {\n";
    for (std::size_t i = 0; i < pictures.size(); ++i)
        source << "    {\"" << pictures[i].Resource << "\", kImage" << i << ", sizeof kImage" << i << "},\n";
    source << "};\nconst std::size_t kNavImageDataCount = " << pictures.size() << ";\n";

    std::ofstream out(folder + "/NavImageData.cpp");
    out << source.str();
    if (!out) {
        std::fprintf(stderr, "navgen: cannot write %s/NavImageData.cpp\n", folder.c_str());
        return 1;
    }
    return 0;
}
