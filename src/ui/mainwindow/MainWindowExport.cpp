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
    request.filter = QStringLiteral("Bitmap (*.bmp)|*.bmp|Jpeg (*.jpg)|*.jpg");
    request.filterIndex = exportFilterIndex_;
    request.fileName = QString::fromStdString(exportDefaultName(currentEntry));
    const auto chosen = dialogs().saveFile(this, request);
    if (!chosen)
        return;
    exportFilterIndex_ = chosen->filterIndex;
    std::string path = chosen->path.toStdString();
    const auto rows = [this] {
        const QImage& picture = pictureView->picture();
        return PictureRows{picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine()};
    };
    if (chosen->filterIndex == 1) {
        if (!hasExtension(path))
            path += ".bmp";
        writeExportFile(path, encodeBmp(rows()));
        return;
    }
    if (!hasExtension(path))
        path += ".jpg";
    constexpr int kDefaultQuality = 90;
    JpegQualityDialog* quality = windows_.jpegQualityDialog;
    quality->qualitySlider->setValue(kDefaultQuality);
    const int chosenQuality =
        dialogs().showModal(quality) == QDialog::Accepted ? quality->qualitySlider->value() : kDefaultQuality;
    // The picture is taken now: the flash timer may have redrawn it meanwhile.
    writeExportFile(path, encodeJpeg(rows(), chosenQuality));
}

}  // namespace pxw
