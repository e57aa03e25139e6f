// What the sea events share: who counts as a computer company, the random draws, the texts' pieces.
#pragma once

#include <QString>

#include <cstdint>

inline const QString CRLF = QStringLiteral("\r\n");
inline const QString MAIN_FORM = QStringLiteral("twkmain");
inline const QString OFFICE_FORM = QStringLiteral("twkbuero");

// A ship's owner is played by the computer when its aiplayer is not 0; an owner outside the company slots
// counts the same way, so that nothing waits for a player who is not there.
bool is_computer_owner(int32_t owner);
// One fresh draw of the shared generator, as a Double.
double draw();
// A whole number of the game's rounding (halves to even) as the texts write it: no blanks.
QString whole_text(double value);
// The value by the game's number pattern ("#0", "#0.0").
QString pattern_text(double value, const char* pattern);
// The head of the incident texts: the company and its cash (without " USD"), each line ending CR LF.
QString company_cash_head(int32_t owner);
