/*
 * Builds the output settings page from three stacked groups. The first holds the gallery's target
 * folder, index file name and HTML extension; the other two hold image files and thumbnail files.
 * The two file groups come from one method whose flag picks the caption, the hints and a name
 * prefix, "i" for images and "th" for thumbnails. Both groups therefore carry the same controls
 * under distinct object names. Only the image group gets the row of metadata removal checks.
 */
#include "app/pages/OutputPage.h"

#include "app/window/MakeControls.h"
#include "controls/ButtonEdit.h"
#include "controls/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TOutputPage::TOutputPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AdvAdvTabSheet"));
    SetHelpTopic(this, 1015);
    auto *layout = new QVBoxLayout(this);
    // The order fixes the page from top to bottom: gallery, images, thumbnails. The stretch keeps
    // the groups packed at the top.
    layout->addWidget(MakeGalleryGroup());
    layout->addWidget(MakeFilesGroup(true));
    layout->addWidget(MakeFilesGroup(false));
    layout->addStretch(1);
}

QWidget *TOutputPage::MakeGalleryGroup()
{
    QGroupBox *group = MakeGroup(this, QStringLiteral("Gallery"));
    auto *grid = new QGridLayout(group);
    TButtonEdit *target = MakeFileBox(group, "TargetDirEdit", QStringLiteral("The root output folder of your gallery"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Target gallery folder:"), target), 0, 0);
    // The target box spans columns 1 to 3, so it lines up with the index and extension pair in the
    // row below.
    grid->addWidget(target, 0, 1, 1, 3);
    QLineEdit *index = MakeEdit(group, "IndexFile");
    grid->addWidget(MakeLabel(group, QStringLiteral("Index file name (w/o ext)"), index), 1, 0);
    grid->addWidget(index, 1, 1);
    QLineEdit *extension = MakeEdit(group, "HTMLExt");
    extension->setMaxLength(10);
    // The extension is capped at 10 characters, and its box at twice the width of ".shtml" in its
    // own font. It stays narrow while the index name stretches in column 1.
    extension->setMaximumWidth(extension->fontMetrics().horizontalAdvance(QStringLiteral(".shtml")) * 2);
    grid->addWidget(MakeLabel(group, QStringLiteral("HTML file extension:"), extension), 1, 2);
    grid->addWidget(extension, 1, 3);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget *TOutputPage::MakeFilesGroup(bool images)
{
    // "Thumbnail Files" is the group's caption (an older spelling swapped
    // two of its letters).
    QGroupBox *group = MakeGroup(this, images ? QStringLiteral("Image Files") : QStringLiteral("Thumbnail Files"));
    auto *grid = new QGridLayout(group);
    const char *p = images ? "i" : "th";
    // Builds object names from the prefix: name("Folder") is "iFolder" for images and "thFolder"
    // for thumbnails.
    auto name = [p](const char *what) -> QByteArray { return QByteArray(p) + what; };

    QLineEdit *folder = MakeEdit(group, name("Folder").constData(),
                                 images ? QStringLiteral("Subfolder where all output images will be placed")
                                        : QStringLiteral("The subfolder where all output thumbnails will be placed"));
    grid->addWidget(MakeLabel(group,
                              images ? QStringLiteral("Images subfolder:") : QStringLiteral("Thumbnails subfolder:"),
                              folder),
                    0, 0);
    grid->addWidget(folder, 0, 1, 1, 2);
    TSpinEdit *start =
        MakeSpin(group, name("StartNumber").constData(), name("StartNumber").constData(),
                 images ? QStringLiteral("Starting image number if autonumbering is selected")
                        : QStringLiteral("Starting thumbnail number if autonumbering method is selected"),
                 1, 6);
    // The grid has seven columns, 0 to 6. The folder spans 1–2, the start number's label spans 3–4
    // aligned right, and its box spans 5–6.
    grid->addWidget(MakeLabel(group, QStringLiteral("Starting number:"), start), 0, 3, 1, 2, Qt::AlignRight);
    grid->addWidget(start, 0, 5, 1, 2);

    QCheckBox *useServer = MakeCheck(group, name("UseServerPath").constData(),
                                     images ? QStringLiteral("Use full server path for images:")
                                            : QStringLiteral("Use full server path for thumbnails:"));
    grid->addWidget(useServer, 1, 0, 1, 2);
    QLineEdit *server =
        MakeEdit(group, name("ServerPath").constData(),
                 images ? QStringLiteral("All images will use this server path instead of relative folder path which "
                                         "is the default")
                        : QString());
    server->setAccessibleName(images ? QStringLiteral("Server path for images")
                                     : QStringLiteral("Server path for thumbnails"));
    // The server path field starts disabled; the check box before it heads the same row.
    server->setEnabled(false);
    grid->addWidget(server, 1, 2, 1, 5);

    QLineEdit *prefix = MakeEdit(group, name("Prefix").constData(),
                                 images ? QStringLiteral("Output images file name prefix")
                                        : QStringLiteral("Output thumbnail file name prefix"));
    QComboBox *method = MakeList(group, name("RenameIndex").constData(), name("RenameIndex").constData(),
                                 images ? QStringLiteral("Select output image file names generation method")
                                        : QStringLiteral("Select output thumbnails generation method"));
    method->setAccessibleName(QStringLiteral("File names"));
    QLineEdit *suffix = MakeEdit(group, name("Suffix").constData(),
                                 images ? QStringLiteral("Output images file name suffix")
                                        : QStringLiteral("Output thumbnail file name suffix"));
    // Prefix and suffix share a maximum width of twice the advance of "prefix_". The method list,
    // given stretch 1 in the row, takes the width that remains.
    const int shortEdit = prefix->fontMetrics().horizontalAdvance(QStringLiteral("prefix_")) * 2;
    prefix->setMaximumWidth(shortEdit);
    suffix->setMaximumWidth(shortEdit);
    grid->addWidget(new QLabel(QStringLiteral("File name:"), group), 2, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(MakeLabel(group, QStringLiteral("Prefix:"), prefix));
    row->addWidget(prefix);
    row->addWidget(method, 1);
    row->addWidget(MakeLabel(group, QStringLiteral("Suffix:"), suffix));
    row->addWidget(suffix);
    // The row ends in a fixed ".jpg" label after the suffix.
    row->addWidget(new QLabel(QStringLiteral(".jpg"), group));
    grid->addLayout(row, 2, 1, 1, 6);
    // Only the image group has row 3, where its two checks span all seven columns.
    if (images) {
        auto *metadata = new QHBoxLayout;
        metadata->addWidget(
            MakeCheck(group, "RemoveEXIF", QStringLiteral("Remove EXIF information from output images")));
        metadata->addWidget(MakeCheck(group, "RemoveGPS", QStringLiteral("Remove location (GPS) information")));
        metadata->addStretch(1);
        grid->addLayout(metadata, 3, 0, 1, 7);
    }
    // Column 2 takes the extra width, widening the folder and server path fields that span it.
    grid->setColumnStretch(2, 1);
    return group;
}
