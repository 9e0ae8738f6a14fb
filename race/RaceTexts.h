#pragma once
// Every word the main races put on screen, in English and in Chinese. Chinese is used
// when the saved "LanguageSet" is 1, read each time a text is shown. The texts are
// exact, blanks included: "圈" has no blank after it, unlike "Lap ".
#include <string_view>

namespace engine {
class Storage;
}

namespace zelkar {

struct LocalText {
  std::string_view en;
  std::string_view zh;
};

/// "LanguageSet" is 1.
bool chineseTexts(const engine::Storage& storage);
inline std::string_view pick(const LocalText& t, bool chinese) { return chinese ? t.zh : t.en; }

namespace texts {

// Countdown and finish.
inline constexpr LocalText kGo{"GO!", "去!"};
inline constexpr LocalText kRaceCompleted{"RACE COMPLETED", "种族 完成"};

// Knock-outs: the fail panel's title and reason, and the suffix after the racer's name.
inline constexpr LocalText kKnockedOutTitle{"KNOCKED OUT", "撞 了"};
inline constexpr LocalText kKnockedOutReason{"You were knocked out of the race.", "你被淘汰出局."};
inline constexpr LocalText kKnockedOutSuffix{" knocked out.", " 淘汰."};
inline constexpr LocalText kTimedOutTitle{"TIMED OUT", "超时 了"};
inline constexpr LocalText kTimedOutReason{"You ran out of time.", "你用尽了时间."};
inline constexpr LocalText kTimedOutSuffix{" timed out.", " 超时."};

// Racing display prefixes.
inline constexpr LocalText kPosition{"Pos ", "位置 "};
inline constexpr LocalText kLap{"Lap ", "圈"};
inline constexpr LocalText kCurrent{"Current ", "当前 "};
inline constexpr LocalText kTotal{"Total ", "总 "};
inline constexpr LocalText kCheckpoints{"CP ", "检查点 "};
inline constexpr LocalText kClock{"Time : ", "时间 : "};
inline constexpr LocalText kLast{"Last ", "最后 "};
inline constexpr LocalText kBest{"Best ", "最好 "};
inline constexpr std::string_view kNoTime = "--:--:--";
inline constexpr LocalText kWrongWay{"Wrong Way!", "错 方式!"};

// Results rows.
inline constexpr LocalText kResultKnockedOut{"Knocked Out", "撞 了"};
inline constexpr LocalText kResultRunning{"Running...", "运行"};

// Info messages (English only).
inline constexpr std::string_view kFinalLap = "Final Lap!";
inline constexpr std::string_view kNewBestTime = "New best time!";
inline constexpr std::string_view kCheckpointPrefix = "+ ";

// General reward table (English only).
inline constexpr std::string_view kYouWon = "You won : ";
inline constexpr std::string_view kCredits = " Cr";
inline constexpr std::string_view kYouUnlocked = "You Unlocked : ";

// The result panel's main button.
inline constexpr LocalText kNextButton{"Next", "下"};
inline constexpr LocalText kMainMenuButton{"Main Menu", "主菜单"};

// The loading panel's dots, trailing blanks included.
inline constexpr LocalText kLoadingTwoDots{"Loading . .  ", "加载 . .  "};
inline constexpr LocalText kLoadingThreeDots{"Loading . . .", "加载 . . . "};
inline constexpr LocalText kLoadingOneDot{"Loading .    ", "加载 .  "};

}  // namespace texts
}  // namespace zelkar
