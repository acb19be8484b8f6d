#include "html/NavImages.h"
#include "html/Utils.h"
#include "project/Errors.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

const char *const kResources[] = {"RC_FIRST", "RC_PREV", "RC_HOME", "RC_NEXT", "RC_LAST", "RC_STOP"};

TEST(NavImages, BuiltInPicturesAreTransparentGifs)
{
    for (const char *name : kResources) {
        SCOPED_TRACE(name);
        const QByteArray gif = BuiltInNavImage(QLatin1String(name));
        ASSERT_TRUE(gif.startsWith("GIF89a"));
        vips::VImage image = vips::VImage::new_from_buffer(gif.constData(), size_t(gif.size()), "");
        EXPECT_EQ(image.width(), 24);
        EXPECT_EQ(image.height(), 24);
        ASSERT_TRUE(image.has_alpha());
        vips::VImage alpha = image.extract_band(image.bands() - 1);
        EXPECT_EQ(alpha.min(), 0.0);   // a transparent ground
        EXPECT_EQ(alpha.max(), 255.0); // and a picture on it
        EXPECT_EQ(image.getpoint(0, 0).back(), 0.0);
        EXPECT_EQ(image.getpoint(12, 16).back(), 255.0);
    }
    EXPECT_TRUE(BuiltInNavImage(QStringLiteral("RC_PLAY")).isEmpty());
}

TEST(NavImages, NextIsPreviousMirrored)
{
    auto load = [](const char *name) {
        const QByteArray gif = BuiltInNavImage(QLatin1String(name));
        return vips::VImage::new_from_buffer(gif.constData(), size_t(gif.size()), "");
    };
    EXPECT_EQ((load("RC_NEXT") - load("RC_PREV").flip(VIPS_DIRECTION_HORIZONTAL)).abs().max(), 0.0);
    EXPECT_EQ((load("RC_LAST") - load("RC_FIRST").flip(VIPS_DIRECTION_HORIZONTAL)).abs().max(), 0.0);
    EXPECT_GT((load("RC_NEXT") - load("RC_PREV")).abs().max(), 0.0);
}

TEST(NavImages, ExtensionKeepsItsDot)
{
    EXPECT_EQ(NavImageExtension(QStringLiteral("/p/arrow_right.JPG")), QStringLiteral(".JPG"));
    EXPECT_EQ(NavImageExtension(QStringLiteral("/p/a.tar.gz")), QStringLiteral(".gz"));
    EXPECT_EQ(NavImageExtension(QStringLiteral("/p.d/arrow")), QString());
    EXPECT_EQ(NavImageExtension(QStringLiteral("C:\\p.d\\arrow")), QString());
    EXPECT_EQ(NavImageExtension(QString()), QString());
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CopyNavImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fSources.isValid() && fTarget.isValid());
        project.TargetDir = fTarget.path();
        project.imSlideShow = false;
        project.imTextLinks = true;
        project.thTextLinks = true;
        project.imInternalImages = true;
        project.thInternalImages = true;
        for (const char *name :
             {"first.png", "prev.gif", "home.png", "arrow_right.JPG", "last", "th1.png", "th2.png", "th4.bmp"}) {
            QFile file(Source(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("GIF89a picture ") + name);
        }
        project.imFirstFile = Source(QStringLiteral("first.png"));
        project.imPreviousFile = Source(QStringLiteral("missing.png"));
        project.imGalleryFile = Source(QStringLiteral("home.png"));
        project.imNextFile = Source(QStringLiteral("arrow_right.JPG"));
        project.imLastFile = Source(QStringLiteral("last"));
        project.thFirstFile = Source(QStringLiteral("th1.png"));
        project.thPreviousFile = Source(QStringLiteral("th2.png"));
        project.thNextFile = QString();
        project.thLastFile = Source(QStringLiteral("th4.bmp"));
    }

    QString Source(const QString &name) const { return fSources.filePath(name); }
    QString Target(const QString &name) const { return fTarget.filePath(name); }
    // The file names in the target folder, sorted, joined by blanks.
    std::string Written() const
    {
        return QDir(fTarget.path()).entryList(QDir::Files, QDir::Name).join(u' ').toStdString();
    }
    void ClearTarget() const
    {
        for (const QString &name : QDir(fTarget.path()).entryList(QDir::Files))
            QFile::remove(Target(name));
    }

    TProject project;

private:
    QTemporaryDir fSources;
    QTemporaryDir fTarget;
};

TEST_F(CopyNavImagesTest, WritesTheFilesTheSettingsCallFor)
{
    const QStringList builtIn = {QStringLiteral("first.gif"), QStringLiteral("prev.gif"), QStringLiteral("home.gif"),
                                 QStringLiteral("next.gif"), QStringLiteral("last.gif")};
    const QStringList slideShow = {QStringLiteral("pause.gif"), QStringLiteral("play.gif")};
    const QStringList imUser = {QStringLiteral("navfirst.png"), QStringLiteral("navhome.png"),
                                QStringLiteral("navnext.JPG"), QStringLiteral("navlast")};
    const QStringList thUser = {QStringLiteral("thnavfirst.png"), QStringLiteral("thnavprev.png"),
                                QStringLiteral("thnavlast.bmp")};
    const struct
    {
        const char *name;
        bool imTextLinks, imInternal, thTextLinks, thInternal, slideShow;
        QStringList expected;
    } cases[] = {
        {"all text links", true, true, true, true, true, {}},
        {"image pages text, thumbnails built-in", true, false, false, true, false, builtIn},
        {"image pages built-in", false, true, true, false, false, builtIn},
        {"slideshow with built-in images", false, true, true, true, true, builtIn + slideShow},
        {"slideshow with user images", false, false, true, true, true, slideShow + imUser},
        {"user images for both", false, false, false, false, false, imUser + thUser},
        {"thumbnail user images only", true, true, false, false, false, thUser},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        ClearTarget();
        project.imTextLinks = test.imTextLinks;
        project.imInternalImages = test.imInternal;
        project.thTextLinks = test.thTextLinks;
        project.thInternalImages = test.thInternal;
        project.imSlideShow = test.slideShow;
        CopyNavImages(project, CopyFileOver);
        QStringList expected = test.expected;
        expected.sort();
        EXPECT_EQ(Written(), expected.join(u' ').toStdString());
    }
}

TEST_F(CopyNavImagesTest, BuiltInPicturesReplaceFilesAndUserPicturesAreCopied)
{
    QFile old(Target(QStringLiteral("first.gif")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and longer file than the picture itself, which must be replaced whole");
    old.close();
    project.thTextLinks = false;
    project.imTextLinks = false;
    project.imInternalImages = false;
    project.imSlideShow = true;
    CopyNavImages(project, CopyFileOver);
    EXPECT_EQ(ReadAll(Target(QStringLiteral("first.gif"))), BuiltInNavImage(QStringLiteral("RC_FIRST")));
    EXPECT_EQ(ReadAll(Target(QStringLiteral("pause.gif"))), BuiltInNavImage(QStringLiteral("RC_STOP")));
    EXPECT_EQ(ReadAll(Target(QStringLiteral("play.gif"))), BuiltInNavImage(QStringLiteral("RC_NEXT")));
    EXPECT_EQ(ReadAll(Target(QStringLiteral("navnext.JPG"))), QByteArray("GIF89a picture arrow_right.JPG"));
    EXPECT_FALSE(QFile::exists(Target(QStringLiteral("navprev.png"))));
}

TEST_F(CopyNavImagesTest, ReadOnlyBuiltInPictureIsRefusedAndKept)
{
    const QString first = Target(QStringLiteral("first.gif"));
    QFile old(first);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(first, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    project.imTextLinks = false;
    try {
        CopyNavImages(project, CopyFileOver);
        FAIL() << "no error";
    } catch (const EFileError &error) {
        EXPECT_TRUE(error.Message().contains(first)) << error.what();
    }
    EXPECT_EQ(ReadAll(first), QByteArray("kept"));
}

TEST_F(CopyNavImagesTest, UserPictureAlreadyInTheTargetFolderStaysWhole)
{
    // A picture chosen from an earlier build of the same gallery.
    const QString next = Target(QStringLiteral("navnext.png"));
    QFile picture(next);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("GIF89a earlier picture");
    picture.close();
    project.imTextLinks = false;
    project.imInternalImages = false;
    project.imNextFile = next;
    CopyNavImages(project, CopyFileOver);
    EXPECT_EQ(ReadAll(next), QByteArray("GIF89a earlier picture"));
}

TEST_F(CopyNavImagesTest, UserPicturesThatAreNoPicturesAreRefusedByName)
{
    const QString secret = Source(QStringLiteral("id_rsa.png"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-----BEGIN OPENSSH PRIVATE KEY-----\n");
    file.close();
    project.thTextLinks = false;
    project.thInternalImages = false;
    project.thLastFile = secret;
    try {
        CopyNavImages(project, CopyFileOver);
        FAIL() << "no error";
    } catch (const EFileError &error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("The setting thLastFile names ") + secret))
            << error.what();
    }
    EXPECT_FALSE(QFile::exists(Target(QStringLiteral("thnavlast.png"))));
}

TEST_F(CopyNavImagesTest, AFileThatCannotBeWrittenIsNamed)
{
    // A folder in the way fails for every user, unlike a read-only file.
    ASSERT_TRUE(QDir().mkdir(Target(QStringLiteral("prev.gif"))));
    project.imTextLinks = false;
    try {
        CopyNavImages(project, CopyFileOver);
        FAIL() << "no error";
    } catch (const EFileError &error) {
        EXPECT_TRUE(error.Message().contains(Target(QStringLiteral("prev.gif")))) << error.what();
    }
}

} // namespace
