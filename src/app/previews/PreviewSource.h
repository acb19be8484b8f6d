#pragma once

#include "project/Project.h"

#include <QImage>
#include <QString>

#include <vips/vips8>

class TDialogs;
class TFilesPage;
class TInstanceFiles;
class TProjectDocument;

// The picture the window's previews are made from: the file selected on
// the Files page (a picture, or a movie by its chosen frame), or the
// built-in sample picture when none is selected.
struct TPreviewSource
{
    // The file to read; empty when there is none (no sample either).
    QString File;
    // Its file list entry (rotation, flips, movie frame); a plain entry for
    // the sample.
    TFileInfo Entry;
    // The row on the Files page, or -1 for the sample.
    int Row = -1;
};

// The row selected on the Files page: the current row when it is
// selected, else the first selected row; -1 when none is (or when the row
// is no longer in the document's list).
int SelectedFileRow(const TFilesPage &page, const TProjectDocument &document);
// The picture of the row selected on the page, else the sample picture
// written into the instance's folder.
TPreviewSource SelectedPicture(const TFilesPage &page, const TProjectDocument &document, const TInstanceFiles &files);

// The sample picture, written into the instance's temporary folder the
// first time; empty when it cannot be written.
QString SamplePictureFile(const TInstanceFiles &files);

// An 8-bit sRGB picture as the screen shows it. Computes the pixels.
QImage ToQImage(const vips::VImage &image);

// Warns, naming the file and the cause, when a picture file (a watermark
// picture, a background image) cannot be read; consequence says what that
// means ("The watermark is left out."). True when it can be read.
bool CheckPicture(TDialogs &dialogs, const QString &fileName, const QString &consequence);
