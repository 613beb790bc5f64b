// The registry of the game's standard data tables and of the tuning variables of variable.csv.
// Each table is read from its packaged resource on first use and kept for the rest of the process
// (a missing resource leaves an empty table whose lookups give 0, "" and 0.0).
#pragma once

#include <memory>

#include "data/CSV.h"

namespace rf {

class Config {
  public:
    static Config* Instance();

    const CSV* vardata();     // variable.csv: tuning variables, one per row
    const CSV* skindata();    // skin.csv
    const CSV* basedata();    // GradeSet.csv: level rows 1 to 300
    const CSV* helldata();    // GradeSetHell.csv: hell stages
    const CSV* pumpindata();  // pumpin.csv: pumpkin rewards

    // The value of the tuning variable in `row` of variable.csv (one of the row numbers below).
    // Read from the table every time; the table never changes within a process.
    static int var(int row) { return Instance()->vardata()->getInt(row, "NULL"); }

    // Row numbers of the tuning variables in variable.csv. Reserved rows keep the numbers of
    // the rows after them.
    static constexpr int SpiritMax = 1;
    static constexpr int RespiritTime = 2;
    static constexpr int RemoveADPrice = 3;
    static constexpr int ADForSpirit = 4;
    static constexpr int SpiritTradeRate1 = 5;
    static constexpr int SpiritTradeRate2 = 6;
    static constexpr int SpiritTradeRate3 = 7;
    static constexpr int ADForRevive = 8;
    static constexpr int ReviveTradeRate1 = 9;
    static constexpr int ReviveTradeRate2 = 10;
    static constexpr int ReviveTradeRate3 = 11;
    static constexpr int EnterUseSpirit = 12;
    static constexpr int FinishGiveSpirit = 13;
    static constexpr int ADForSpiritMax = 14;
    static constexpr int ADForReviveMax = 15;
    static constexpr int ReviveConfirm = 16;
    static constexpr int DaySpirit = 17;
    static constexpr int ReviveRate = 18;
    static constexpr int ProtectLevel = 19;
    static constexpr int FailBlessCount = 20;
    static constexpr int PumpinBoxCount = 21;
    static constexpr int ShowNoadsCount = 22;
    static constexpr int SkinTestCount = 23;
    static constexpr int GiftStartLevel = 24;
    static constexpr int GiftShowTime = 25;
    static constexpr int ADForReviveLev = 26;

    // A fresh process: every table is read again on its next use.
    static void resetStatics();

  private:
    static const CSV* table(std::unique_ptr<CSV>& slot, const char* file);

    static std::unique_ptr<Config> _instance;
    static std::unique_ptr<CSV> _vardata;
    static std::unique_ptr<CSV> _skindata;
    static std::unique_ptr<CSV> _basedata;
    static std::unique_ptr<CSV> _helldata;
    static std::unique_ptr<CSV> _pumpindata;
};

}  // namespace rf
