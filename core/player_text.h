// Texts put together for the player from parts: one blank between words, counts with their plural.
#pragma once

#include <QString>
#include <QStringList>

// The parts one blank apart: blanks at a part's ends are dropped, runs of blanks inside a part become one, and an
// empty part is left out ("overdue by", " 8", "days." gives "overdue by 8 days."). Line breaks stay as they are.
QString join_words(const QStringList& parts);
// A count the player reads, its thousands grouped ("13,000").
QString count_text(double count);
// A count and its unit: the count by `pattern` (thousands grouped by default), one blank, the unit text of
// `unit_key`. A count that reads "1" takes the unit of `unit_key` & "_one" when the language holds that key.
QString count_words(double count, const QString& unit_key, const QString& pattern = QStringLiteral("#,##0"));
// The unit of `unit_key` for a count written as `count_text`: the "_one" text for "1", else the plural.
QString unit_for(const QString& count_text, const QString& unit_key);
// Whether a count written so takes the singular of its unit.
bool reads_as_one(const QString& count_text);
