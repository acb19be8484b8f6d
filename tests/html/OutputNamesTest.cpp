#include "html/OutputNames.h"
#include "project/Project.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TProject ProjectWith(std::initializer_list<const char *> files)
{
    TProject p;
    p.TargetDir = QStringLiteral("/srv/gallery/");
    for (const char *f : files)
        p.FilesList.emplace_back(QString::fromUtf8(f));
    return p;
}

// The names of every entry's outputs, as the build makes them.
TGalleryOutputs Outputs(const TProject &p)
{
    TGalleryOutputs outputs;
    GetOutputFileNames(p, outputs);
    return outputs;
}

QStringList ImageNames(const TGalleryOutputs &outputs)
{
    QStringList names;
    for (const TOutputEntry &e : outputs.Entries)
        names << e.ImageName;
    return names;
}

QStringList ThumbNames(const TGalleryOutputs &outputs)
{
    QStringList names;
    for (const TOutputEntry &e : outputs.Entries)
        names << e.ThumbName;
    return names;
}

QStringList Names(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromUtf8(n);
    return list;
}

} // namespace

TEST(OutputNames, SameBaseNameFromTwoFoldersGetsCounter)
{
    for (auto files : {std::initializer_list<const char *>{"/a/x.png", "/b/x.jpg"},
                       std::initializer_list<const char *>{"C:\\a\\x.png", "C:\\b\\x.jpg"}}) {
        TProject p = ProjectWith(files);
        const TGalleryOutputs out = Outputs(p);
        EXPECT_EQ(ImageNames(out), Names({"x.jpg", "x_1.jpg"}));
        EXPECT_EQ(ThumbNames(out), Names({"tn_x.jpg", "tn_x_1.jpg"}));
        EXPECT_EQ(ImagePageNames(p, out), Names({"x.html", "x_1.html"}));
    }
}

TEST(OutputNames, ClashesIgnoreCaseAndFirstNameKeepsItsCase)
{
    TGalleryOutputs out;
    TProject p = ProjectWith({"/one/IMG.JPG", "/two/img.jpg"});
    out = Outputs(p);
    EXPECT_EQ(ImageNames(out), Names({"IMG.jpg", "img_1.jpg"}));
    EXPECT_EQ(ImagePageNames(p, out), Names({"IMG.html", "img_1.html"}));
}

TEST(OutputNames, CountersAccumulate)
{
    TGalleryOutputs out;
    TProject p = ProjectWith({"/a/photo.jpg", "/b/photo.jpg", "/c/photo.jpg", "/d/photo_1.jpg"});
    out = Outputs(p);
    EXPECT_EQ(ImageNames(out), Names({"photo.jpg", "photo_1.jpg", "photo_1_2.jpg", "photo_1_1.jpg"}));
    EXPECT_EQ(ImagePageNames(p, out), Names({"photo.html", "photo_1.html", "photo_1_2.html", "photo_1_1.html"}));
}

TEST(OutputNames, ImagesAndThumbnailsAreMadeUniqueApart)
{
    TGalleryOutputs out;
    TProject p = ProjectWith({"/a/x.jpg", "/b/y.jpg"});
    p.iRenameIndex = rmNumbered; // 1.jpg, 2.jpg
    p.iStartNumber = 1;
    p.thPrefix.clear();
    p.thRenameIndex = rmOriginal; // x.jpg, y.jpg
    out = Outputs(p);
    EXPECT_EQ(ImageNames(out), Names({"1.jpg", "2.jpg"}));
    EXPECT_EQ(ThumbNames(out), Names({"x.jpg", "y.jpg"}));
}

TEST(OutputNames, SchemesOnOneFile)
{
    struct Case
    {
        const char *source;
        int scheme;
        const char *prefix;
        const char *suffix;
        const char *expected;
    };
    const Case cases[] = {
        {"/p/Beach Day.JPEG", 0, "", "", "Beach Day.jpg"},
        {"/p/Beach Day.JPEG", 1, "", "", "beach day.jpg"},
        {"/p/ÄBC Ü.PNG", 1, "", "", "Äbc Ü.jpg"}, // only A-Z are lowered
        {"/p/My Photo (2).old.png", 2, "", "", "my_photo__2_.old.jpg"},
        {"/p/a.b.c.tif", 2, "", "", "a_b.c.jpg"},
        {"/p/x`y.gif", 2, "", "", "x`y.jpg"},
        {"/p/movie.mp4", 0, "", "", "movie.jpg"},
        {"/p/noext", 0, "", "", "noext.jpg"},
        // Prefix and suffix are used as typed, spaces included.
        {"/p/Summer Trip.JPG", 2, "My Gallery ", " (web)", "My Gallery summer_trip (web).jpg"},
        {"/p/Summer Trip.JPG", 3, "Img No ", " x", "Img No 0 x.jpg"},
        {"/p/Summer Trip.JPG", 9, "", "", "Summer Trip.jpg"}, // unknown scheme: the name as it is
    };
    for (const Case &c : cases) {
        TProject p = ProjectWith({c.source});
        EXPECT_EQ(GetOutputFileName(p, QString::fromUtf8(c.prefix), QString::fromUtf8(c.suffix), 0,
                                    TRenameMethod(c.scheme), 0),
                  QString::fromUtf8(c.expected))
            << c.source << " scheme " << c.scheme;
    }
}

TEST(OutputNames, NumberingWidthFollowsTheListSize)
{
    TGalleryOutputs out;
    struct Case
    {
        int files;
        int start;
        const char *first;
        const char *last;
    };
    const Case cases[] = {
        {9, 1, "1.jpg", "9.jpg"},       {10, 1, "01.jpg", "10.jpg"}, {12, 1, "01.jpg", "12.jpg"},
        {5, 100, "100.jpg", "104.jpg"}, {3, -1, "-1.jpg", "1.jpg"},
    };
    for (const Case &c : cases) {
        TProject p;
        for (int i = 0; i < c.files; ++i)
            p.FilesList.emplace_back(QStringLiteral("/p/same.jpg"));
        p.iRenameIndex = rmNumbered;
        p.iStartNumber = c.start;
        out = Outputs(p);
        ASSERT_EQ(ImageNames(out).size(), c.files);
        EXPECT_EQ(ImageNames(out).first(), QString::fromUtf8(c.first)) << c.files << " files from " << c.start;
        EXPECT_EQ(ImageNames(out).last(), QString::fromUtf8(c.last)) << c.files << " files from " << c.start;
    }
}

TEST(OutputNames, RandomNamesAreDrawnOncePerEntry)
{
    TGalleryOutputs out;
    TProject p = ProjectWith({"/a/one.jpg", "/a/two.jpg", "/a/three.jpg"});
    p.iRenameIndex = rmRandom;
    p.thRenameIndex = rmRandom;
    DrawRandomNames(p);
    out = Outputs(p);
    const QStringList images = ImageNames(out);
    const QStringList thumbs = ThumbNames(out);
    const QStringList pages = ImagePageNames(p, out);

    const QRegularExpression shape(QStringLiteral("^[a-y]{8}\\.jpg$"));
    for (int i = 0; i < images.size(); ++i) {
        EXPECT_TRUE(shape.match(images[i]).hasMatch()) << images[i].toStdString();
        EXPECT_EQ(thumbs[i], QStringLiteral("tn_") + images[i]);
    }

    out = Outputs(p);
    EXPECT_EQ(ImageNames(out), images);
    EXPECT_EQ(ThumbNames(out), thumbs);
    EXPECT_EQ(ImagePageNames(p, out), pages);

    // An entry whose draw was cleared gets a new one; the others keep theirs.
    p.FilesList[1].RandomName.clear();
    DrawRandomNames(p);
    out = Outputs(p);
    EXPECT_EQ(ImageNames(out)[0], images[0]);
    EXPECT_EQ(ImageNames(out)[2], images[2]);
    EXPECT_TRUE(shape.match(ImageNames(out)[1]).hasMatch());
}

TEST(OutputNames, RandomLettersCoverAToYOnly)
{
    TProject p;
    for (int i = 0; i < 400; ++i)
        p.FilesList.emplace_back(QStringLiteral("/p/x.jpg"));
    p.iRenameIndex = rmRandom;
    DrawRandomNames(p);
    QSet<QChar> letters;
    for (const TFileInfo &f : p.FilesList) {
        ASSERT_EQ(f.RandomName.size(), 8);
        for (const QChar c : f.RandomName)
            letters.insert(c);
    }
    // 3200 draws from 25 letters: every one shows up, "z" never does.
    EXPECT_EQ(letters.size(), 25);
    EXPECT_FALSE(letters.contains(u'z'));
}

TEST(OutputNames, ImagePagesStepAroundIndexPageNames)
{
    TGalleryOutputs out;
    TProject p = ProjectWith(
        {"/a/index.jpg", "/a/INDEX_1.png", "/a/page2.jpg", "/a/page1.jpg", "/a/page02.jpg", "/a/page10.jpg"});
    out = Outputs(p);
    EXPECT_EQ(ImagePageNames(p, out),
              Names({"index_1.html", "INDEX_1_1.html", "page2_1.html", "page1.html", "page02.html", "page10_1.html"}));

    p.IndexFile = QStringLiteral("start");
    p.HTMLExt = QStringLiteral(".htm");
    p.FilesList = {TFileInfo(QStringLiteral("/a/start.jpg")), TFileInfo(QStringLiteral("/a/index.jpg"))};
    out = Outputs(p);
    EXPECT_EQ(ImagePageNames(p, out), Names({"start_1.htm", "index.htm"}));
}

TEST(OutputNames, ThumbPageNames)
{
    TProject p;
    EXPECT_EQ(ThumbPageName(p, 1), QStringLiteral("index.html"));
    EXPECT_EQ(ThumbPageName(p, 2), QStringLiteral("page2.html"));
    EXPECT_EQ(ThumbPageName(p, 10), QStringLiteral("page10.html"));
    p.IndexFile = QStringLiteral("gallery");
    p.HTMLExt = QStringLiteral(".htm");
    EXPECT_EQ(ThumbPageName(p, 1), QStringLiteral("gallery.htm"));
    EXPECT_EQ(ThumbPageName(p, 3), QStringLiteral("page3.htm"));
}

TEST(OutputNames, Folders)
{
    struct Case
    {
        const char *target;
        const char *folder;
        const char *expected;
    };
    const Case cases[] = {
        {"/srv/g/", "img/", "/srv/g/img/"},
        {"/srv/g/", "img", "/srv/g/img/"},
        {"/srv/g/", "img\\", "/srv/g/img/"},
        {"/srv/g/", "a\\b", "/srv/g/a/b/"},
        {"/srv/g/", "", "/srv/g/"},
        {"/srv/g", "img", "/srv/g/img/"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        TProject p;
        p.TargetDir = QString::fromUtf8(c.target);
        p.iFolder = QString::fromUtf8(c.folder);
        p.thFolder = QString::fromUtf8(c.folder);
        EXPECT_EQ(ImagesDir(p), QString::fromUtf8(c.expected)) << c.target << " + " << c.folder;
        EXPECT_EQ(ThumbsDir(p), QString::fromUtf8(c.expected)) << c.target << " + " << c.folder;
    }
}

TEST(OutputNames, LinkForms)
{
    TProject p;
    p.iFolder = QStringLiteral("img\\");
    p.thFolder = QStringLiteral("thumbs/");
    // Every form is a link: the name as a path segment, or fully
    // percent-encoded when strict.
    const QString name = QStringLiteral("my photo (1).jpg");
    EXPECT_EQ(ImageRef(p, name, false), QStringLiteral("img/my%20photo%20(1).jpg"));
    EXPECT_EQ(ImageRef(p, name, true), QStringLiteral("img/my%20photo%20%281%29.jpg"));
    EXPECT_EQ(ThumbRef(p, name, false), QStringLiteral("thumbs/my%20photo%20(1).jpg"));
    EXPECT_EQ(ThumbRef(p, QStringLiteral("plain.jpg"), false), QStringLiteral("thumbs/plain.jpg"));

    p.iFolder.clear();
    EXPECT_EQ(ImageRef(p, name, false), QStringLiteral("my%20photo%20(1).jpg"));
    p.iFolder = QStringLiteral("bilder #1/");
    EXPECT_EQ(ImageRef(p, name, false), QStringLiteral("bilder%20%231/my%20photo%20(1).jpg"));

    // The server address is the user's and stays as typed.
    p.iUseServerPath = true;
    p.iServerPath = QStringLiteral("example.com/pics");
    EXPECT_EQ(ImageRef(p, name, true), QStringLiteral("http://example.com/pics/my%20photo%20%281%29.jpg"));
    p.thUseServerPath = true;
    p.thServerPath = QStringLiteral("https://cdn.example.com/t/");
    EXPECT_EQ(ThumbRef(p, name, false), QStringLiteral("https://cdn.example.com/t/my%20photo%20(1).jpg"));
}
