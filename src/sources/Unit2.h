// The file list window: a normal, sizeable window showing the list of screens.
#pragma once

#include <QWidget>

namespace pxw {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

}  // namespace pxw
