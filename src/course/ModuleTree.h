// Where the course's modules lie and what the unit menu and the tab bars call them: the one
// source that the shell, the exercise and listening pages and the content builder share.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace course {

inline constexpr std::string_view kMainModule = "main";
inline constexpr std::string_view kIntroModule = "intro";
inline constexpr std::string_view kMenuModule = "menu";
inline constexpr std::string_view kUnitTabModule = "unitTab";
inline constexpr std::string_view kStoryTabModule = "story";
inline constexpr std::string_view kDictionaryHostModule = "dictionary";
inline constexpr std::string_view kDictionaryBook = "contents/mainScenes/dictionary/dictionary";

inline constexpr int kUnits = 10;
inline constexpr int kStories = 5;

// The sections of a unit in tab order, each by name; the three that hold exercise pages, as the
// page catalogues write them.
inline constexpr std::array<std::string_view, 5> kSections = {"poster", "practice", "activities", "review", "workbook"};
inline constexpr std::string_view kPoster = kSections[0];
inline constexpr std::string_view kPractice = kSections[1];
inline constexpr std::string_view kActivities = kSections[2];
inline constexpr std::string_view kReview = kSections[3];
inline constexpr std::string_view kWorkbook = kSections[4];
inline constexpr std::array<std::string_view, 3> kExerciseSections = {kActivities, kReview, kWorkbook};

// Unit titles, units 1 to 10. Three take the right single quotation mark, two the plain apostrophe.
inline constexpr std::array<std::string_view, kUnits> kUnitTitles = {
    "At the Basketball Game", "Summer Vacation",
    "Lala Goes Shopping",     "My E-Friend",
    "At Sami's House!",       "Let\u2019s Run!",
    "That's My School",       "At Our Grandparents\u2019 Farm",
    "Where\u2019s Dad?",      "What Shall We Do on the Weekend?",
};

// "contents/mainScenes/units/unit3/review": the unit number in decimal, no leading zero.
inline std::string unitSectionPath(int unit, std::string_view section) {
    return "contents/mainScenes/units/unit" + std::to_string(unit) + "/" + std::string(section);
}

inline std::string storyPath(int story) { return "contents/mainScenes/story/story" + std::to_string(story); }

// The publisher's addresses, opened from the intro screen.
inline constexpr std::string_view kPublisherWebsite = "https://www.example.com/english-course";
inline constexpr std::string_view kPublisherMail = "mailto:contact@example.com";

}  // namespace course
