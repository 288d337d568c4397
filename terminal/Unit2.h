#pragma once
#include <QMainWindow>

class MemoSource;
class MemoView;

// "Show Listing File": the read-only view of the compiled program's listing.
// The main window's Listing command loads the listing file into LstFile and
// shows the window.
class TForm2 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    MemoSource* LstSource;
    MemoView* LstFile;
};

extern TForm2* Form2;
