// Buddies: user names kept under the "Contacts" key, one subkey each. The
// buddies dialog looks every buddy up through the user search and shows one
// row per answer; from it the user goes to a buddy's room or removes one.
#pragma once

#include <string>
#include <vector>

#include "online/SearchShells.h"

enum BuddiesCode {
    BUDDIES_GOTO = 2876,
    BUDDIES_REMOVE = 2877,
};

namespace buddies {

constexpr size_t kNameBytes = 26;

// A name that may name a Contacts subkey: 1..25 characters, no '\' or '/',
// no control character, not "." or "..".
bool IsValidName(const std::string& name);
// Adds the buddy (Contacts is created when missing); false for a refused name
// or a registry failure. An existing buddy is left as it is.
bool Add(const std::string& name);
// The buddy names in registry order; a subkey name that is not valid is skipped.
std::vector<std::string> List();
// Deletes the subkey of a name taken from List(); false when it was not there.
bool Remove(const std::string& name);

}  // namespace buddies

class BuddiesShell : public SearchResultsShell {
public:
    explicit BuddiesShell(CGolfShell* owner) : SearchResultsShell(owner) {}

    void Start() override;
    bool Update() override;
    bool OnSearchResult(const MessageInput* input) override;

    void Refresh();
    void RemoveSelected();

    const std::vector<std::string>& GetBuddyNames() const { return buddyNames; }
    CButtonShell* GetRemoveButton() const { return removeButton; }

private:
    std::vector<std::string> buddyNames;
    CButtonShell* removeButton = nullptr;
};
