// Career files: events, rounds, mid-round saves and results.
#pragma once

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"

class CTeam;

// Selected career, then event, round and player. The int results are
// non-zero on success; questions answer false and values 0 while nothing
// is selected.
class CareerCommand : public CGolfCommand {
public:
    CareerCommand();
    explicit CareerCommand(int career);
    CareerCommand(const CareerCommand&) = default;
    CareerCommand& operator=(const CareerCommand&) = default;
    ~CareerCommand() override;

    int GetCareerId() const { return careerId; }
    int GetEventId() const { return eventId; }
    int GetRoundId() const { return roundId; }

    void Select(int career);
    void SelectEvent(int event);
    void SelectRound(int round);
    void SelectPlayer(const char* name);
    void SelectLastCompletedEvent();
    void SetNewCurrentEvent(int event);

    // The career file.
    int RemoveAll();
    int LoadFromFile(const char* name);
    int SaveToFile(const char* name);
    int SaveToOpenedFile();
    int AddEventsFromFile(const char* name);
    int LoadMidRound();
    int SaveMidRound();
    int MidRoundSaveRequest(bool save, bool quit);
    bool IsSavedMidRound() const;
    bool IsValidCareer() const;
    bool IsCompleted() const;
    int NumEvents() const;
    int GetYearOfLastEvent();
    TYPEOFPLAY ConvertCareerPlayType(CARTYPEOFPLAY type);

    // Events.
    int EventBegin();
    int EventCopy();
    int EventFinish();
    int EventSetPlayerScores();
    void EventSimulateSuddenDeath(CTeam* team);
    bool IsValidEvent() const;
    bool IsEventCompleted() const;
    bool IsEventCourseValid() const;
    bool IsEventInProgress() const;
    bool IsTournamentInSuddenDeath() const;
    int EventCurrentRound() const;
    int EventNumRounds() const;
    int EventDateDay() const;
    void EventDateDay(int day);
    int EventDateMonth() const;
    void EventDateMonth(int month);
    int EventDateYear() const;
    void EventDateYear(int year);
    const char* EventDescription();
    ELIGIBILITY EventEligibility(const char* player, bool human);
    int EventEntranceFee() const;
    CARTOURNAMENTFORMAT EventFormat();
    void EventFormat(CARTOURNAMENTFORMAT format);
    const char* EventName() const;
    const char* EventOpponents() const;
    void EventOpponents(const char* opponents);
    int EventPrizesPurse() const;
    int EventRoundReference(int index) const;

    // Rounds.
    int RoundFinish();
    bool IsValidRound() const;
    bool IsRoundCompleted() const;
    GUID* RoundCourseGUID() const;
    const char* RoundCourseName();
    FAIRWAYCOND RoundConditionsFairwayCondition();
    GREENCOND RoundConditionsGreenSpeed();
    void RoundConditionsGreenSpeed(GREENCOND speed);
    float RoundConditionsGreenSpeedFactor() const;
    unsigned char RoundConditionsPinDifficulty() const;
    void RoundConditionsRoughLength(ROUGHLENGTH length);
    ROUGHLENGTH RoundConditionsRoughLength();
    SKYTYPE RoundConditionsSkyType();
    void RoundConditionsSkyType(SKYTYPE sky);
    void RoundConditionsWindFactor(WINDSPEED wind);
    WINDSPEED RoundConditionsWindFactor();
    unsigned char RoundRulesGimmieDistance() const;
    NUMBEROFHOLES RoundRulesNumHoles();
    unsigned long RoundRulesOfPlay() const;
    CARTYPEOFPLAY RoundRulesTypeOfPlay();

    // The selected player's results.
    int PlayerResultsMoney() const;
    int PlayerResultsPosition() const;

private:
    int32_t careerId = 0;
    int32_t eventId = 0;
    int32_t roundId = 0;
    int32_t playerId = 0;
    int32_t spare = 0;
};
