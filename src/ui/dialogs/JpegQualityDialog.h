// The JPEG quality dialog asked before a JPEG export: a track bar for the
// quality and an OK button (closing the window exports at the default quality, 90).
#pragma once

#include "ui/platform/FixedDialog.h"

// The exporter reads the chosen quality from qualitySlider, so the track bar's
// type comes complete with the dialog.
#include <QSlider>

class QLabel;
class QPushButton;
class QShowEvent;

namespace pxw {

class JpegQualityDialog : public FixedDialog {
    Q_OBJECT
public:
    // Builds the dialog with the quality at 85.
    explicit JpegQualityDialog(QWidget* parent = nullptr);

    QSlider* qualitySlider;
    QLabel* qualityLabel;
    QPushButton* okButton;

    // Shows the track bar position, so the user sees the quality being chosen.
    void showQuality();

protected:
};

}  // namespace pxw
