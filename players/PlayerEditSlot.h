// The two process-wide slots that hold the golfer being created or edited
// while the player editor runs, and where the editor goes when it ends.
#pragma once

#include "platform/mfc_string.h"

class PlayerReference;

class PlayerEditSlot {
public:
    static constexpr int kSlots = 2;

    // Attaches to the slot and opens it: the given golfer (edited in place)
    // or, with null, a new golfer. Slot 1 makes a kind-12 golfer; a new golfer
    // of slot 0 is a career golfer or a copy of "Players\Defaults".
    PlayerEditSlot& Open(PlayerReference* golfer, int slot, bool careerGolfer);
    // Attaches to an already open slot.
    PlayerEditSlot& SetSlot(int slot);
    PlayerReference* GetPlayer() const;
    bool IsNew() const;
    static bool IsSlotOpen(int slot);
    // Stores the state unless it is 0; returns the stored state.
    int SetReturnState(int state);
    // Keeps the edit: saves the golfer, and only once it is saved deletes the
    // file of its old name. A failed save is reported and leaves the old file.
    // A renamed golfer's ability files move with it; when they cannot, that
    // is reported and the golfer keeps its old name.
    int Commit();
    // Whether the slot's last Commit wrote the golfer.
    bool Saved() const;
    // Drops the edit: a new golfer is deleted, an existing one reloaded.
    int Cancel();

    int GetSlot() const { return slot; }
    // For tests: closes both slots and forgets them (new golfers are deleted).
    static void ResetAll();

private:
    int32_t slot = 0;
};
