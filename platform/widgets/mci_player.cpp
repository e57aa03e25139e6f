// The multimedia control the game plays its films with.
#include "platform/widgets/mci_player.h"

#include <QAudioDevice>
#include <QLoggingCategory>
#include <QAudioOutput>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

extern "C" {
#include <libavutil/log.h>
}

#include <dlfcn.h>

#include <cstdarg>
#include <cstring>

namespace {

// FFmpeg's own messages about hardware devices: with no decoding hardware every film opened tries each kind.
bool from_hardware_device(void* object) {
    if (!object)
        return false;
    const AVClass* cls = *static_cast<const AVClass* const*>(object);
    return cls && cls->class_name &&
           (std::strcmp(cls->class_name, "AVHWDeviceContext") == 0 || std::strcmp(cls->class_name, "AVHWFramesContext") == 0);
}

// Whether the file starts as a RIFF file of the given type ("AVI ", "WAVE"). The media backend is handed only
// such files: one whose type was changed made it divide by zero while probing and killed the game.
bool is_riff_of_type(const QString& path, const char* type) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == QByteArray(type, 4);
}

void silent_alsa_report(const char*, int, const char*, int, const char*, ...) {}

void film_log(void* object, int level, const char* format, va_list args) {
    if (from_hardware_device(object))
        return;
    av_log_default_callback(object, level, format, args);
}

} // namespace

void choose_media_backend() {
    // Debian's default GStreamer backend lacks the AVI demuxer without extra plug-ins; FFmpeg's has it.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // Nothing in the game draws through OpenGL but the video widget, which would make a GL context for the
    // films: on a machine without a graphics driver that loads the software rasteriser (some 70 MB and a
    // thread per core, kept for the program's life), elsewhere a driver of its own. Without GL on X11 the
    // widget paints the films' small pictures plainly.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    quiet_decoder_probing();
}

void quiet_decoder_probing() {
    // The films are small and decode in software; the backend still probes every kind of decoding hardware
    // for each film and reports each failure. The game writes no debug lines of its own, so the backend's
    // uncategorised ones go (QT_LOGGING_RULES still turns them on), and so do FFmpeg's hardware-device ones.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    av_log_set_callback(film_log);
    // libva would report its driver search on every film as well.
    if (!qEnvironmentVariableIsSet("LIBVA_MESSAGING_LEVEL"))
        qputenv("LIBVA_MESSAGING_LEVEL", "0");
    // TWK_MEDIA_LOG asks for the sound libraries' own reports, for a player whose sound does not work.
    if (qEnvironmentVariableIsSet("TWK_MEDIA_LOG"))
        return;
    // OpenAL Soft lists its warnings on every device it opens.
    if (!qEnvironmentVariableIsSet("ALSOFT_LOGLEVEL"))
        qputenv("ALSOFT_LOGLEVEL", "0");
    // ALSA reports every card of its configuration that this machine lacks, for each sound and film.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
        using set_handler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        if (auto set = reinterpret_cast<set_handler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(silent_alsa_report);
    }
}

mci_player::mci_player(QObject* parent) : QObject(parent) { choose_media_backend(); }

mci_player::~mci_player() {
    close();
    delete video_.data();
}

void mci_player::set_display(QWidget* window) {
    if (display_)
        display_->removeEventFilter(this);
    display_ = window;
    if (display_)
        display_->installEventFilter(this);
    if (video_) {
        video_->setParent(display_);
        fit_to_display();
    }
}

void mci_player::set_notify(bool on) { notify_ = on; }

void mci_player::set_device_type(const QString& type) { device_type_ = type; }

void mci_player::set_file_name(const QString& path) { file_name_ = path; }

bool mci_player::is_open() const { return player_ != nullptr; }

bool mci_player::is_sound() const { return device_type_.compare(QLatin1String("WaveAudio"), Qt::CaseInsensitive) == 0; }

bool mci_player::is_playing() const { return player_ && player_->playbackState() == QMediaPlayer::PlayingState; }

void mci_player::command(const QString& name) {
    if (name.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0) {
        open();
    } else if (name.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0) {
        close();
    } else if (!player_) {
        return;
    } else if (name.compare(QLatin1String("Play"), Qt::CaseInsensitive) == 0) {
        if (video_ && !is_sound())
            video_->show();
        player_->play();
    } else if (name.compare(QLatin1String("Prev"), Qt::CaseInsensitive) == 0) {
        player_->setPosition(0);
    } else if (name.compare(QLatin1String("Stop"), Qt::CaseInsensitive) == 0) {
        player_->pause();
    }
}

void mci_player::open() {
    close();
    if (file_name_.isEmpty() || !QFileInfo(file_name_).isFile())
        return;
    if (!is_riff_of_type(file_name_, is_sound() ? "WAVE" : "AVI "))
        return;
    player_ = std::make_unique<QMediaPlayer>();
    if (is_sound()) {
        // Without an output device the backend's audio thread writes into nothing: a machine without sound
        // plays no sound, as the game's control stays silent.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            player_.reset();
            return;
        }
        audio_ = std::make_unique<QAudioOutput>(device);
        player_->setAudioOutput(audio_.get());
    } else {
        // One video widget serves every film of the control: each widget's video window makes a backing
        // store that Qt never frees, so a widget made per film grew the program by a picture's size each time.
        if (!video_) {
            video_ = new QVideoWidget(display_);
            video_->setAspectRatioMode(Qt::IgnoreAspectRatio);
            video_->setAttribute(Qt::WA_TransparentForMouseEvents);
        } else if (video_->parentWidget() != display_) { // kept aside while its screen was hidden
            video_->setParent(display_);
        }
        fit_to_display();
        player_->setVideoOutput(video_.data());
    }
    // The notice arrives as a message of its own once the player has settled: at the end and stopped. The
    // backend reports the two in either order, and a Play given before it has stopped would be lost.
    const auto notice_at_end = [this] {
        if (notify_ && player_ && player_->mediaStatus() == QMediaPlayer::EndOfMedia &&
            player_->playbackState() == QMediaPlayer::StoppedState)
            QMetaObject::invokeMethod(this, [this] { emit done(MCI_NOTIFY_SUCCESSFUL); }, Qt::QueuedConnection);
    };
    connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, notice_at_end);
    connect(player_.get(), &QMediaPlayer::playbackStateChanged, this, notice_at_end);
    player_->setSource(QUrl::fromLocalFile(file_name_));
}

void mci_player::close() {
    if (player_) {
        player_->stop();
        player_->setVideoOutput(static_cast<QObject*>(nullptr));
        player_->setAudioOutput(nullptr);
        player_.reset();
    }
    audio_.reset();
    if (video_) {
        video_->videoSink()->setVideoFrame(QVideoFrame()); // the next film starts on no stale picture
        video_->hide();
    }
}

void mci_player::fit_to_display() {
    if (!video_ || !display_)
        return;
    video_->setGeometry(display_->rect());
}

bool mci_player::eventFilter(QObject* watched, QEvent* event) {
    if (watched == display_ && event->type() == QEvent::Resize)
        fit_to_display();
    // A screen the game hides shows its film no more, and the decoder's threads would keep running behind it.
    // A window the user minimises (a hide from the system) keeps its film.
    if (watched == display_ && event->type() == QEvent::Hide && !event->spontaneous())
        close();
    return QObject::eventFilter(watched, event);
}
