// Signing catalogue files: the signature the game's test expects, written into the file's own bytes.
#pragma once

#include <QByteArray>
#include <QString>

// The record tag of a catalogue text: the one of "good", "ship" and "town" whose records it holds, empty
// when it holds none (the digest is then that of the timestamp alone, whatever the tag). Several kinds in
// one text: empty, with `mixed` set.
QString detect_catalogue_tag(const QString& text, bool& mixed);

// Signs a catalogue file's bytes in place: adds a <timestamp> holding `timestamp` when the file has none
// and a <signature> when it has none (both before the first record, on lines of their own), then writes
// the digest into the first <signature>. Every other byte stays as it was. False with `error` set when the
// file cannot be signed (records of several catalogues, an unclosed <signature>, or a signature that would
// land inside a record); the bytes are then unchanged.
bool sign_catalogue(QByteArray& bytes, const QString& timestamp, QString& error);
