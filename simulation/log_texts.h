// The pieces the engine's log texts are made of: language texts with their values, lines joined by CR LF.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Where the game's error messages ask players to send their saved game.
inline const QString SUPPORT_ADDRESS = QStringLiteral("support@tidewick-qzt.example");

// The language text of a key (no placeholders).
QString text_of(const char* key);
// The text of a key, a blank, then the value.
QString text_line(const char* key, const QString& value);
// format_money of the amount followed by " USD".
QString usd(double amount);
// The lines joined by CR LF, with none after the last.
QString join_lines(const QStringList& lines);

// The head most company texts start with: "company" and the company name, "money2" and the cash.
QStringList company_cash_lines(int32_t company, double cash);
// The owner's address line: "owner2", the owner's name and ",".
QString owner_line(int32_t company);
