// The utility library's services the game calls: MD5 digests of a text, of bytes and of a file, the in-place
// file cipher, file copies and renames, the temporary folder and the millisecond stopwatch channels.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// Digests

// MD5 of the text as the program holds it (16-bit units, little-endian bytes, no code-page conversion),
// written as 32 lower-case hexadecimal digits.
QString digest_text(const QString& text);
// MD5 of bytes as they are (a text the caller has already turned into its single-byte form), same form.
QString digest_bytes(const QByteArray& bytes);
// MD5 of a file's contents in the same hexadecimal form; empty when the file cannot be read.
QString digest_file(const QString& path);

// Files

// The result of cipher_file and copy_file_over when they could not do their work.
constexpr int32_t UTIL_FAILED = -1;

// The cipher on bytes in memory: each byte is joined (exclusive or) with a key stream made from the pass
// phrase, so the same call enciphers plain bytes and deciphers enciphered ones.
void cipher_bytes(QByteArray& bytes, const QByteArray& pass_phrase);
// cipher_bytes on a whole file, which is replaced whole (written beside itself and renamed over it) or
// left untouched: 0 when done, UTIL_FAILED when the file cannot be read or written back.
int32_t cipher_file(const QString& path, const QByteArray& pass_phrase);
// Copies source to destination: 0 when copied, UTIL_FAILED otherwise. With replace 0 an existing
// destination is kept and the copy fails; otherwise it is replaced whole or left untouched.
int32_t copy_file_over(const QString& source, const QString& destination, int32_t replace);
// Renames source over target in one step, so that target is either the old or the new file; false with the
// system's text for the failure in `error`. Both must lie on one file system (best: in one folder).
bool rename_over(const QString& source, const QString& target, QString& error);
// The folder for temporary files, private to this run of the program (only its user may enter it, and it
// goes when the program ends), without a closing separator; empty when none can be made. The kind (the
// game passes -3) is taken for the callers' sake.
QString get_temp_folder(int32_t kind);

// Stopwatch

// Channel 0 times the slide, the sinking screen, the radar trainer and the 2D water; channel 1 the 2D
// simulator's main loop. The channels run independently; a reading does not restart its channel.
constexpr int32_t STOPWATCH_CHANNELS = 2;

// Milliseconds since the channel was last restarted (since the first use of the stopwatch when it never
// was), at most INT32_MAX; 0 for a channel that does not exist.
int32_t get_stopwatch_ms(int32_t channel);
// Starts the channel counting from 0 again; a channel that does not exist is ignored.
void restart_stopwatch(int32_t channel);

// Where the stopwatch reads the time, in milliseconds of a monotonic clock: a QElapsedTimer unless a
// test sets its own; an empty function goes back to the QElapsedTimer. Every channel restarts.
void set_stopwatch_clock(std::function<int64_t()> now_ms);
