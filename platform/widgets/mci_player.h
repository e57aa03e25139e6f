// The multimedia control the game plays its films with: commands by name into a display window, a completion notice.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;
class QWidget;

// The completion notice's code for a film that played to its end.
constexpr int16_t MCI_NOTIFY_SUCCESSFUL = 1;

// Films play through Qt Multimedia's FFmpeg backend (chosen here unless the user chose another), the film
// filling the display window. As with the game's control, nothing is ever reported: a missing or unreadable
// film, or a machine without sound or video, simply plays nothing.
class mci_player : public QObject {
    Q_OBJECT
public:
    explicit mci_player(QObject* parent = nullptr);
    ~mci_player() override;

    // The window the film shows in (hWndDisplay); the film follows its size and is closed when the game hides
    // that window (or the screen holding it).
    void set_display(QWidget* window);
    // With notice on, a film that reaches its end raises done(MCI_NOTIFY_SUCCESSFUL).
    void set_notify(bool on);
    // "AVIVideo" shows the film's pictures in the display window; "WaveAudio" plays a sound.
    void set_device_type(const QString& type);
    // The film's path on this system.
    void set_file_name(const QString& path);
    QString file_name() const { return file_name_; }

    // "Open", "Play", "Prev" (back to the start), "Stop" (stays where it is) and "Close"; others do nothing.
    void command(const QString& name);

    bool is_open() const;
    bool is_playing() const;
    bool is_sound() const;

signals:
    void done(int16_t notify_code);

private:
    void open();
    void close();
    void fit_to_display();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString file_name_;
    QString device_type_;
    bool notify_ = false;
    QPointer<QWidget> display_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> audio_;
    QPointer<QVideoWidget> video_;
};

// Chooses Qt Multimedia's FFmpeg backend for the whole program unless QT_MEDIA_BACKEND is set already, and
// films drawn without OpenGL on X11 unless QT_XCB_GL_INTEGRATION is set; takes effect only before the
// application object and the first film or sound of Qt Multimedia are made.
void choose_media_backend();
// Keeps the backend's probing for decoding hardware off the terminal, and the sound libraries' reports of missing
// devices unless TWK_MEDIA_LOG is set; the game's own warnings and errors still show.
void quiet_decoder_probing();
