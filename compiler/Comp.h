#pragma once
#include "compiler/CompileProgram.h"

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;

// "MORVAN Compiler": the small window that shows the file being compiled and
// how far the compile has come. The callers show it before a compile and hide
// it afterwards; the compile fills it through CompileProgressView.
class TCompiler : public QDialog, public CompileProgressView {
    Q_OBJECT
public:
    explicit TCompiler(QWidget* parent = nullptr);
    ~TCompiler() override;

    void ShowFileName(const QString& name) override;
    void SetProgress(int percent) override;

    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* ProgressBar1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// Label2's width; a longer file name ends with an ellipsis.
constexpr int kCompilerFileNameWidth = 169;

extern TCompiler* Compiler;
