// A reference to a golfer: owns the golfer object and moves it to and from
// its player file.
#pragma once

#include <string>

#include "platform/mfc_collections.h"

class CPlayer;
class TBFile;

class PlayerReference {
public:
    PlayerReference() = default;
    // Holds a new golfer of that kind (no golfer for an unknown kind).
    explicit PlayerReference(unsigned char kind);
    // Copies hold a golfer of their own (same kind, same traits and state).
    PlayerReference(const PlayerReference& o);
    PlayerReference& operator=(const PlayerReference& o);
    ~PlayerReference();

    CPlayer* GetPlayer() const { return player; }
    CPlayer* operator->() const { return player; }
    // Takes other's golfer (other is left empty); returns it.
    CPlayer* GetPlayer(PlayerReference& other);

    // Replaces the golfer by an empty one of the kind: 10, 11, 12, 13 or a
    // remote kind 20, 21, 22.
    bool CreatePlayer(unsigned char kind);
    // Player record at the file's offset; the golfer changes only on success.
    bool Load(TBFile& file);
    bool Save(TBFile& file);
    // Loads the golfer stored in the named file; false when it cannot be read.
    bool LoadFile(const char* file);
    // Writes the golfer to its own file (CPlayer::MakeFileName).
    bool SaveFile();
    // Deletes the player and ability files of every computer golfer of the group.
    static bool DeleteGroupFiles(const char* group);
    // Writes the referenced golfer to its own file; remote golfers are never written.
    static bool SavePlayer(PlayerReference* ref);
    // The journal of a renamed golfer's save (its new file and its ability
    // files as one), in the install folder.
    static std::string RenameJournal();
    // Replace the golfer by a human or computer golfer with the same traits
    // (name, looks, tee, ability level, control method); false when there is
    // no golfer or it is remote. A golfer already of that kind stays.
    bool ChangeToHuman();
    bool ChangeToComputer();
    // Same golfer object (or both empty).
    bool operator==(const PlayerReference& o) const { return player == o.player; }
    // The kind a golfer of this kind is on the other machines of a network
    // game: 10 and 13 give 20, 11 gives 21, 12 gives 22; a remote kind stays;
    // 0 (no golfer) for any other value.
    static unsigned char GetRemoteEquivalent(unsigned char kind);
    // This reference holds other's golfer as another machine holds it: the
    // same name, of the remote kind of other's golfer.
    bool IsRemoteEquivalent(const PlayerReference& other) const;

    // Stable orders of a golfer list (empty entries last): by pairing, by
    // total score and by the team's total score, each rising.
    using Array = CTypedPtrArray<CPtrArray, PlayerReference*>;
    static void SortByPairing(Array* players);
    static void SortByScores(Array* players);
    static void SortByTeamScores(Array* players);
    // Stable orders by handicap and by the team's total handicap, rising.
    static void SortByHandicap(Array* players);
    static void SortByTeamHandicap(Array* players);
    // Stable orders by name and by alias, ignoring case.
    static void SortByName(Array* players);
    static void SortByAlias(Array* players);

    // A game's golfer list from the players' machines: each computer group
    // entry gives way to its members, and each computer golfer's link to a
    // group of another machine is closed, so every golfer stands as one
    // golfer of the game. Answers the golfers whose link was closed.
    static int CloseGroupReferences(Array* players);

protected:
    CPlayer* player = nullptr;
};
