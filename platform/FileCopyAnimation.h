#pragma once
#include <QWidget>

class QTimer;

// In place of the platform's standard file-copy animation: a sheet flies
// from one folder to the other in kFrames frames, over and over while it plays.
class FileCopyAnimation : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrames = 20;
    explicit FileCopyAnimation(QWidget* parent = nullptr);
    void Play();
    void Stop();
    bool Playing() const;
    int Frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_timer;
    int m_frame = 0;
};
