// The game being played, selected by its game id.
#pragma once

#include <string>

#include "engine/APosition.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"

class CPlayer;
class CHole;
class CTeam;
class Position;
class LoadStatus;

class CGameCommand : public CGolfCommand {
public:
    CGameCommand();
    explicit CGameCommand(int game);
    CGameCommand(const CGameCommand&) = default;
    CGameCommand& operator=(const CGameCommand&) = default;
    ~CGameCommand() override = default;

    int GetGameID() const { return gameId; }

    // False when the game does not exist; the selection is then unchanged.
    bool Select(int game);

    // Creation, start and the course of the round. The int results are
    // non-zero on success.
    int Create(unsigned long flags);
    int StartGame(LoadStatus* status);
    int StartHole();
    int PlayHole();
    int ResumeHole();
    int FinishHole();
    int EndGame();
    int PlayerMovement();
    int SetupChipOff();
    int SetGameExtended(bool extended);
    void SetHoleNumber(int hole, bool restart);
    void ClearNextToPlay();
    void HidePlayers(bool hide, bool all);
    unsigned long ClearOutGallery(int count);
    void ValidMovePosition(int player, Position& position, bool& valid, bool& changed);

    // The game's state.
    bool AllPlayersOnGreen();
    bool IsCanceled();
    bool IsChipOffRequired();
    bool IsEndOfRound();
    bool IsGameExtended();
    bool IsGroupOnTee();
    bool IsLastHole();
    bool IsLastHoleSkinsCarry();
    bool IsShotSelection(int player);
    bool IsViewed();
    bool IsWaitShotSelection(int player);
    bool PlayerHasHonors(int player);
    int GetHoleNumber();
    int GetNumLocalHumans();
    int GetNumMalePlayers();
    int GetNumPlayers();
    int GetNumTotalGames();
    int GetTeamSize();
    CGameSettings const* GetSettings();

    // Engine objects (null when there is none); they belong to the engine.
    CHole* GetHole(int hole);
    CPlayer* GetPlayer(int player);
    CPlayer* GetPlayer();
    CPlayer* GetShootoutWinner();
    CTeam* GetTeamWithHonors();
    // -1 when there is no such golfer.
    int GetPlayerId();
    int GetPlayerId(CPlayer* player);

    // Match, skins and side-bet results.
    std::string GetMatchWinnerName() const;
    int GetMatchWinnerScore();
    bool IsMatchWinnerTeamHuman();
    const char* GetEliminatedPlayerName();
    int PlayerWinBetAmount(int player, BET_TYPES bet);
    // Skins won by a golfer of the game so far; skins carried into this hole.
    int GetSkinsWon(int player);
    // Bingo bango bongo: the player's points of the round.
    int GetBingoBangoBongoPoints(int player);
    // Wolf: the player's points of the round; the hole's wolf and its
    // partner (-1: not chosen yet; the wolf itself: alone).
    int GetWolfPoints(int player);
    int GetWolfOfHole();
    int GetWolfPartner();
    int GetSkinsCarried();

    // Skills games.
    SKILLTYPE GetSkillType();
    SKILLTYPE GetSkillPlayedOrder(int index);
    void SetOneSkillType(SKILLTYPE skill);
    bool PlayOneSkillOnly();
    bool IsSkillFinished(SKILLTYPE skill);
    float DistFromSkillsMeasurePos(APosition position);
    float GetBestSkillsShotDistance(CTeam* team);
    float GetSkillStatPlayerDist(SKILLTYPE skill, int player);
    CString GetSkillStatPlayerName(SKILLTYPE skill, int player);
    int GetskillStatPlayerMoney(SKILLTYPE skill, int player);
    const char* GetSingleSkillWinnerName();
    // The golfer (index) who won a finished skill; -1 for a tie or none.
    int GetSkillWinner(SKILLTYPE skill);
    bool IsSingleSkillWinnerHuman();
    bool IsOverallSkillsWinnerHuman();
    bool OverallSkillsWinnerExists();

    // Wind: direction and speed.
    void GetWind(float& direction, float& speed);
    void GetWindSpeed(float& speed);
    void SetWind(float direction, float speed, float gust);

private:
    int32_t gameId = 0;
};
