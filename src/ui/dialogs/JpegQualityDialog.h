// The JPEG quality dialog asked before a JPEG export: a track bar for the
// quality and an OK button (closing the window cancels the export).
#pragma once

#include "ui/platform/FixedDialog.h"

// The exporter reads the chosen quality from CompQual, so the track bar's
// type comes complete with the dialog.
#include <QSlider>

class QLabel;
class QPushButton;
class QShowEvent;

namespace pxw {

class TForm6 : public FixedDialog {
    Q_OBJECT
public:
    // Builds the dialog with the quality at 85.
    explicit TForm6(QWidget* parent = nullptr);

    QSlider* CompQual;
    QLabel* Label1;
    QPushButton* BitBtn1;

    // Shows the track bar position, so the user sees the quality being chosen.
    void CompQualChange();

protected:
};

}  // namespace pxw
