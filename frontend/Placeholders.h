// Front-end screens that are not built yet, and the movie shell.
// PLACEHOLDER: plain titled pages that lead back to the main menu (102);
// the title and legal notice lead on to the demonstration round (183), the
// demo exit splash ends the program (-1).
#pragma once

#include "frontend/ImagePreCacheShell.h"
#include "platform/mfc_string.h"
#include "shell/GolfShell.h"
#include "shell/PlaceholderScreen.h"

class CAppShell;

class TitleShell : public PlaceholderScreen {
public:
    // The title closes by itself after 4.5 s.
    static constexpr int kShowMs = 4500;
    explicit TitleShell(CAppShell*) : PlaceholderScreen("Title Screen", 183, kShowMs) {}
};

class LegalShell : public PlaceholderScreen {
public:
    explicit LegalShell(CAppShell*) : PlaceholderScreen("Legal Notice", 183) {}
};

// A full-screen movie; when it ends its result is the next code.
// PLACEHOLDER: no movies ship, and a movie that cannot be played ends at
// once, as a finished movie does.
class MovieShell : public CGolfShell {
public:
    MovieShell(CAppShell*, int textId, int nextCode) : movieId(textId), next(nextCode) {}
    MovieShell(CAppShell*, CString path, int nextCode) : file(path), next(nextCode) {}
    void StopMusicDuringMovie() { stopMusic = true; }
    void Start() override;
    bool Update() override;

    int GetMovieId() const { return movieId; }
    const CString& GetFile() const { return file; }
    int GetNextCode() const { return next; }
    bool StopsMusic() const { return stopMusic; }

private:
    int movieId = 0;
    CString file;
    int next;
    bool stopMusic = false;
};

class CCreditShell : public PlaceholderScreen {
public:
    explicit CCreditShell(CAppShell*) : PlaceholderScreen("Credits", 102) {}
};

class CrossSellShell : public PlaceholderScreen {
public:
    explicit CrossSellShell(CAppShell*) : PlaceholderScreen("More Games", 102) {}
};

class CDemoExitShell : public PlaceholderScreen {
public:
    explicit CDemoExitShell(CAppShell*) : PlaceholderScreen("Thank You for Playing", -1) {}
};

class CInsideQuorShell : public PlaceholderScreen {
public:
    explicit CInsideQuorShell(CAppShell*) : PlaceholderScreen("Promotions", 102) {}
};

class OptionShell : public PlaceholderScreen {
public:
    // From the front end it leads back to the main menu; in a game it just closes.
    explicit OptionShell(bool frontEnd) : PlaceholderScreen("Options", frontEnd ? 102 : 0) {}
};
