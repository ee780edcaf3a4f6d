// Exporting the picture as a BMP, JPEG, PNG or GIF file at the export
// scale, and copying it to the clipboard.
#include "ui/mainwindow/MainWindow.h"

#include "core/export/Export.h"
#include "core/export/PictureExport.h"
#include "core/sources/EntryNames.h"
#include "core/sources/Scans.h"
#include "ui/dialogs/JpegQualityDialog.h"
#include "ui/platform/Dialogs.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>

namespace pxw {

namespace {

// The filters in the order exportFormat numbers them.
const QString kExportFilter = QStringLiteral(
    "Bitmap (*.bmp)|*.bmp|Jpeg (*.jpg)|*.jpg|PNG image (*.png)|*.png|GIF image (*.gif)|*.gif|All files (*)|*");

}  // namespace

int MainWindow::exportScale() const
{
    const QAction* checked = exportScaleGroup_->checkedAction();
    return checked != nullptr ? checked->data().toInt() : 1;
}

void MainWindow::setExportScale(int scale)
{
    exportScaleActions_[std::clamp(scale, kMinExportScale, kMaxExportScale) - 1]->setChecked(true);
}

void MainWindow::exportPicture()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Export to...");
    request.filter = kExportFilter;
    request.filterIndex = exportFilterIndex_;
    request.initialDir = QString::fromStdString(viewer_.exportStartFolder());
    // Cut to fit the file system with the longest extension the dialog adds.
    constexpr std::string_view kLongestExtension = ".jpeg";
    std::string name = fileNameWithin(pictureName(viewer_.currentEntry()), {}, kLongestExtension);
    name.resize(name.size() - kLongestExtension.size());
    request.fileName = QString::fromStdString(name);
    const auto chosen = dialogs().saveFile(this, request);
    if (!chosen)
        return;
    exportFilterIndex_ = chosen->filterIndex;
    // A typed name's extension decides the format; a name with another
    // extension gets the filter's (the dialog adds it only to a bare name).
    const std::string typed = chosen->path.toStdString();
    const std::string path = exportPath(chosen->filterIndex, typed);
    const ExportFormat format = exportFormat(chosen->filterIndex, typed);
    int quality = kDefaultJpegQuality;
    if (format == ExportFormat::Jpeg) {
        JpegQualityDialog* dialog = windows_.jpegQualityDialog;
        dialog->qualitySlider->setValue(kDefaultJpegQuality);
        if (dialogs().showModal(dialog) == QDialog::Accepted)
            quality = dialog->qualitySlider->value();
    }
    // The picture is taken now: the flash timer may have redrawn it meanwhile.
    writeExportFile(path, encodeExport(format, viewer_.exportSource(), exportScale(), quality));
    // The next export starts where this one went.
    viewer_.setExportFolder(std::string(folderPart(path)));
}

void MainWindow::copyPicture()
{
    const IndexedPicture picture = pxw::exportPicture(viewer_.exportSource(), exportScale());
    const std::vector<std::uint8_t> pixels = bgrPixels(picture);
    const QImage image(pixels.data(), picture.width, picture.height, picture.width * 3, QImage::Format_BGR888);
    // The clipboard keeps a deep copy; pixels goes away with this frame.
    QGuiApplication::clipboard()->setImage(image.copy());
}

}  // namespace pxw
