// The utility library's services the game calls: MD5 digests of a text, of bytes and of a file, and the millisecond stopwatch channels.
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
