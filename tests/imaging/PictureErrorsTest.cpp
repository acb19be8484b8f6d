/*
 * Runs PictureErrorText over one stored exception of each kind and compares the whole text. The
 * library's messages are recognised and reworded, and std::bad_alloc becomes a memory message. An
 * EFileError passes through with its own text and no prefix. Other standard exceptions keep their
 * message with line breaks turned into semicolons, and anything else gets a generic cause.
 */
#include "imaging/PictureErrors.h"
#include "project/Errors.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vips/vips8>

// Every failure of a picture operation reads the same: what was done to
// which file, then a cause in words.
TEST(PictureErrors, EveryKindOfFailureBecomesOneWording)
{
    const QString what = QStringLiteral("Cannot read /photos/a.jpg");
    const struct
    {
        const char *Kind;
        std::exception_ptr Error;
        QString Expected;
    } kCases[] = {
        {"library, truncated", std::make_exception_ptr(vips::VError("jpegload: Premature end of JPEG file\n")),
         what + QStringLiteral(": the file is incomplete: it ends before the picture does")},
        {"library, other", std::make_exception_ptr(vips::VError("VipsJpeg: Corrupt JPEG data\n")),
         what + QStringLiteral(": the picture cannot be decoded; the file may be damaged")},
        {"memory", std::make_exception_ptr(std::bad_alloc()), what + QStringLiteral(": not enough memory")},
        {"ours", std::make_exception_ptr(EFileError(QStringLiteral("Cannot read /photos/a.jpg: the file does not exist."))),
         QStringLiteral("Cannot read /photos/a.jpg: the file does not exist.")},
        {"other", std::make_exception_ptr(std::runtime_error("first\nsecond")), what + QStringLiteral(": first; second")},
        {"unknown", std::make_exception_ptr(42), what + QStringLiteral(": the image library failed")},
    };
    // exception_ptr lets one table hold errors of unrelated types, each of which is rethrown
    // inside the function under test.
    for (const auto &c : kCases)
        EXPECT_EQ(PictureErrorText(what, c.Error), c.Expected) << c.Kind;
}
