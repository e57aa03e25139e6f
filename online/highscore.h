// The high-score submission: the figures of a company, the name under which it is listed, and the address of
// the high-score page with the result and its check value, which the player's browser requests.
#pragma once

#include <QString>

#include <cstdint>

inline const QString HIGHSCORE_ADDRESS_SETTING = QStringLiteral("HighScoreAddress");
inline const QString HIGHSCORE_SALT_SETTING = QStringLiteral("HighScoreSalt");
constexpr int32_t HIGHSCORE_NAME_MAX = 16;
constexpr int32_t HIGHSCORE_NAME_MIN = 5;

struct highscore_entry {
    QString name; ///< as typed; trimmed and filtered by the submission
    int32_t status = 0;
    int32_t ships = 0;
    double money = 0;
    int32_t revision = 0;  ///< xatxt
    bool modified_data = false; ///< glob_scenexml_modified = 1
    int32_t level = 0;
};

// Queries

// The page of the list (setting HighScoreAddress; its default reaches no server).
QString highscore_address();
// The screen's three lines of the company's cash, ships and status points, each ended by CR LF.
QString highscore_info(int32_t company);
// Why the name cannot be submitted ("Please enter a name…", "The name must have at least 5 characters."),
// empty when it can. The length counts the name trimmed, before filtering.
QString highscore_name_problem(const QString& typed);
// The name as listed: letters, digits, "_", "-", blanks and every character from "A" up in the single-byte code
// page; other punctuation dropped.
QString highscore_filtered_name(const QString& name);
// The filtered name written for the batch-escaped query ("%%20" for a blank …).
QString highscore_escaped_name(const QString& filtered);
// "314" for a revision of 315 or more with modified game data, else the revision.
QString highscore_revision(int32_t revision, bool modified_data);
// MD5 of filtered name, status, ships, money, revision, level and the salt (setting HighScoreSalt).
QString highscore_check_value(const highscore_entry& entry);
// The page address with the query, its separators batch-escaped ("?^&name=…^&skey=…").
QString highscore_submission(const highscore_entry& entry);
// The entry of a company as the screen submits it.
highscore_entry highscore_entry_of(int32_t company, const QString& typed_name);
