// Exporting the picture as a BMP or JPEG file.
#include "ui/mainwindow/MainWindow.h"

#include "core/export/Export.h"
#include "ui/dialogs/JpegQualityDialog.h"
#include "ui/platform/Dialogs.h"

namespace pxw {

void MainWindow::exportPicture()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Export to...");
    request.filter = QStringLiteral("Bitmap (*.bmp)|*.bmp|Jpeg (*.jpg)|*.jpg|All files (*)|*");
    request.filterIndex = exportFilterIndex_;
    request.fileName = QString::fromStdString(exportDefaultName(currentEntry));
    const auto chosen = dialogs().saveFile(this, request);
    if (!chosen)
        return;
    exportFilterIndex_ = chosen->filterIndex;
    // The path is final: the dialog added the filter's extension to a bare
    // name before it asked about replacing the file, so nothing is added here.
    const std::string path = chosen->path.toStdString();
    const auto rows = [this] {
        const QImage& picture = pictureView->picture();
        return PictureRows{picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine()};
    };
    if (exportFormat(chosen->filterIndex, path) == ExportFormat::Bmp) {
        writeExportFile(path, encodeBmp(rows()));
        return;
    }
    constexpr int kDefaultQuality = 90;
    JpegQualityDialog* quality = windows_.jpegQualityDialog;
    quality->qualitySlider->setValue(kDefaultQuality);
    const int chosenQuality =
        dialogs().showModal(quality) == QDialog::Accepted ? quality->qualitySlider->value() : kDefaultQuality;
    // The picture is taken now: the flash timer may have redrawn it meanwhile.
    writeExportFile(path, encodeJpeg(rows(), chosenQuality));
}

}  // namespace pxw
