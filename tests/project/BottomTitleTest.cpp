/*
 * Checks the scrambling of the gallery's bottom title. EncBottomTitle produces the stored form,
 * and TProject::DecBottomTitle reads it back. How reading works depends on Version: a file without
 * a version (0) has its blanks trimmed and is read as ANSI, while a versioned file must match
 * exactly. A missing marker throws ECryptError for versioned files and a plain EError otherwise.
 * The last two tests carry titles through a project file, including the upgrade from version 0 on
 * save.
 */
#include "project/Errors.h"

#include "ProjectTestUtil.h"

#include <QTemporaryDir>

TEST(BottomTitle, ScramblesAndUnscramblesAnyText)
{
    TProject p;
    for (const QString &title : {QString(), QStringLiteral("Photos by <a href=\"x\">Ann</a>"),
                                 QStringLiteral("\u00c9t\u00e9 \u00e0 Z\u00fcrich \u2014 \u65e5\u672c \U0001F600"),
                                 QStringLiteral("two\r\nlines")}) {
        p.BottomTitle = EncBottomTitle(title);
        // For each title tried, the stored form is seven characters longer, and past those seven
        // it is not the plain title, or "-" for an empty one.
        EXPECT_EQ(p.BottomTitle.size(), title.size() + 7);
        EXPECT_NE(p.BottomTitle.mid(7), title.isEmpty() ? QStringLiteral("-") : title);
        EXPECT_EQ(p.DecBottomTitle(), title);
    }
}

TEST(BottomTitle, MissingMarkerIsAFatalError)
{
    TProject p;
    p.BottomTitle = QStringLiteral("Made with Lumafold");
    try {
        p.DecBottomTitle();
        ADD_FAILURE() << "no error";
    } catch (const ECryptError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Fatal Error!"));
    }

    // ECryptError is caught first, so reaching the EError handler proves a version 0 file raises
    // the plain type.
    p.Version = 0;
    try {
        p.DecBottomTitle();
        ADD_FAILURE() << "no error";
    } catch (const ECryptError &) {
        ADD_FAILURE() << "a file without a version raises a plain error";
    } catch (const EError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Fatal Error!"));
    }
}

TEST(BottomTitle, FileWithoutVersionIsTrimmedAndReadAsAnsi)
{
    const QString title = QStringLiteral("\u00dcn\u00efcode \u00e9t\u00e9");
    TProject p;
    p.Version = 0;
    // Version 0 strips the surrounding spaces and tab. The same padded string under version 1 must
    // throw instead.
    p.BottomTitle = QStringLiteral("  ") + EncBottomTitle(title) + QStringLiteral(" \t");
    EXPECT_EQ(p.DecBottomTitle(), title);
    p.Version = 1;
    EXPECT_THROW(p.DecBottomTitle(), ECryptError);

    // Only spaces and control characters are blanks: a title ending in "<"
    // scrambles to a no-break space, which is part of the title.
    const QString tag = QStringLiteral("a <");
    p.Version = 0;
    p.BottomTitle = EncBottomTitle(tag) + QStringLiteral("\r\n");
    // This assertion makes sure the scrambled form really holds U+00A0, so the case below is
    // actually exercised.
    ASSERT_TRUE(p.BottomTitle.contains(QChar(0xA0)));
    EXPECT_EQ(p.DecBottomTitle(), tag);
}

TEST(BottomTitle, SavingAFileWithoutVersionKeepsTheTitle)
{
    QTemporaryDir dir;
    const QString title = QStringLiteral("\u00dcn\u00efcode");
    const QString path = dir.filePath(QStringLiteral("old.lfp"));
    // The file is written by hand, without a Version, and the title is padded inside its element.
    WriteAll(path, (QStringLiteral("<?xml version=\"1.0\"?><Project><GalleryTitles><BottomTitle>  ") +
                    EncBottomTitle(title) + QStringLiteral("  </BottomTitle></GalleryTitles></Project>"))
                       .toUtf8());
    TProject old;
    old.Open(path);
    ASSERT_EQ(old.Version, 0);
    EXPECT_EQ(old.DecBottomTitle(), title);
    old.Save();

    TProject reopened;
    reopened.Open(path);
    // After Save the file is version 1, and version 1 throws on padding, so the title must have
    // been stored trimmed.
    EXPECT_EQ(reopened.Version, 1);
    EXPECT_EQ(reopened.DecBottomTitle(), title);
}

TEST(BottomTitle, ScrambledTitleSurvivesTheProjectFile)
{
    QTemporaryDir dir;
    // Markup, CRLF, a tab and non-Latin characters must all survive the XML of the project file.
    const QString title = QStringLiteral("<b>Two</b>\r\nlines\tand \u00e9t\u00e9 \u4e2d");
    TProject saved;
    saved.BottomTitle = EncBottomTitle(title);
    saved.SaveAs(dir.filePath(QStringLiteral("title.lfp")));
    TProject opened;
    opened.Open(dir.filePath(QStringLiteral("title.lfp")));
    EXPECT_EQ(opened.DecBottomTitle(), title);
}
