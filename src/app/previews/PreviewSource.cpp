/*
 * Picks the picture that the previews are made from. That is the selected Files-page row while the
 * document still holds it, or else a sample picture copied once from the resources into the
 * instance folder. It also turns a vips image into an 8-bit RGB QImage and checks that a picture
 * file opens, warning through the dialogs when it does not. The helpers share no state;
 * SelectedPicture calls SelectedFileRow and falls back on SamplePictureFile.
 */
#include "app/previews/PreviewSource.h"

#include "app/UserSettings.h"
#include "app/dialogs/Dialogs.h"
#include "app/files/FilesPage.h"
#include "imaging/PictureSource.h"
#include "project/Errors.h"
#include "project/ProjectDocument.h"
#include "project/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>

#include <glib.h>

int SelectedFileRow(const TFilesPage &page, const TProjectDocument &document)
{
    const QList<int> rows = page.SelectedRows();
    if (rows.isEmpty())
        return -1;
    const int current = page.FilesListBox->currentIndex().row();
    // The current row wins only when it is among the selected ones: with rows {2, 5}, current 5
    // gives 5, while current 7 gives 2.
    const int row = rows.contains(current) ? current : rows.constFirst();
    // A selection left over after the list shrank gives -1, so the sample is used instead of a row
    // that is gone.
    return row < document.FileCount() ? row : -1;
}

QString SamplePictureFile(const TInstanceFiles &files)
{
    const QString folder = files.Folder();
    if (folder.isEmpty())
        return QString();
    const QString file = QDir(folder).filePath(QStringLiteral("sample.jpg"));
    // The copy is made only when the file is missing; if the copy fails, the result is empty and
    // SelectedPicture passes on an empty File.
    if (!QFileInfo::exists(file) && !QFile::copy(QStringLiteral(":/preview/sample.jpg"), file))
        return QString();
    return file;
}

TPreviewSource SelectedPicture(const TFilesPage &page, const TProjectDocument &document, const TInstanceFiles &files)
{
    TPreviewSource picture;
    picture.Row = SelectedFileRow(page, document);
    if (picture.Row >= 0) {
        picture.Entry = document.File(picture.Row);
        picture.File = picture.Entry.FileName;
    } else {
        picture.File = SamplePictureFile(files);
        picture.Entry = TFileInfo(picture.File);
    }
    return picture;
}

QImage ToQImage(const vips::VImage &image)
{
    vips::VImage rgb = image;
    // One band becomes grey in three bands, and more than three bands are cut to the first three,
    // so every row is width times three bytes, as the Format_RGB888 stride below assumes.
    if (rgb.bands() == 1)
        rgb = vips::VImage::bandjoin({rgb, rgb, rgb});
    else if (rgb.bands() > 3)
        rgb = rgb.extract_band(0, vips::VImage::option()->set("n", 3));
    // Any other band format is cast to 8 bits, because the buffer is read as one byte per sample.
    if (rgb.format() != VIPS_FORMAT_UCHAR)
        rgb = rgb.cast(VIPS_FORMAT_UCHAR);
    std::size_t size = 0;
    void *pixels = rgb.write_to_memory(&size);
    // The picture owns the library's buffer and frees it with the last copy.
    return QImage(
        static_cast<uchar *>(pixels), rgb.width(), rgb.height(), qsizetype(rgb.width()) * 3, QImage::Format_RGB888,
        [](void *data) { g_free(data); }, pixels);
}

bool CheckPicture(TDialogs &dialogs, const QString &fileName, const QString &consequence)
{
    try {
        if (IsBlank(fileName))
            throw EFileError(QStringLiteral("No picture file is given."));
        // Building the source opens the file, and anything thrown means it cannot be read; the
        // source is dropped at once.
        const TPictureSource source(fileName, true);
        return true;
    } catch (const EError &e) {
        dialogs.ShowWarning(e.Message() + u'\n' + consequence);
    } catch (const std::exception &e) {
        // Clears the library's error buffer, so this failure's message does not run into the next
        // one.
        vips_error_clear();
        dialogs.ShowWarning(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(fileName) + QStringLiteral(": ") +
                            QString::fromUtf8(e.what()).trimmed() + u'\n' + consequence);
    }
    return false;
}
