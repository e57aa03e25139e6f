// Elements of the game's own XML texts (catalogues, save games) found by their tag text, without a parser.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Element contents come back exactly as they stand: no unescaping, no trimming. Tags are compared
// exactly; entities, comments, CDATA and namespaces are unknown.

// The first line of a save game.
QString make_xml_header();

// The contents of the occurrence-th (from 1) element tag, nested elements of the same name counted;
// default_value when there is none or it is not closed. An occurrence below 1 reads from the text's start.
QString get_xml_value(const QString& text, const QString& tag, int32_t occurrence, const QString& default_value);
QString get_xml_value(const QString& text, const QString& tag, int32_t occurrence, double default_value);

// Where the element whose contents start at `content_start` ends: the position of its closing tag, nested
// plain opening tags of the same tag counted; -1 when the text ends first. Readers that find the opening
// tag themselves take the contents as get_xml_value does.
qsizetype xml_element_end(const QString& text, qsizetype content_start, const QString& tag);

// The contents of the occurrence-th (from 1) element in the order get_xml_values finds them (plain opening
// tags first, then those with attributes); default_value when there is none or it is not closed.
QString get_xml_element(const QString& text, const QString& tag, int32_t occurrence, const QString& default_value);

// The contents of every element tag, nested ones included, at indices 1 to n; index 0 is empty.
// Opening tags with attributes count only after the last plain opening tag; an element not closed
// gives the empty text.
QStringList get_xml_values(const QString& text, const QString& tag);
