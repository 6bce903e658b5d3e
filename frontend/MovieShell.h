// A full-screen movie; when it ends (played out, skipped by a key or click,
// or not playable) the screen ends with the next state its creator chose.
#pragma once

#include <string>

#include "platform/mfc_string.h"
#include "platform/movie.h"
#include "shell/DialogScreen.h"

class MovieShell : public CDialogScreen {
public:
    // The movie's own end request.
    static constexpr int MOVIE_END_REQUEST = 101;
    static constexpr int kBackground = 1005;
    static constexpr size_t kMaxPath = 256;
    static constexpr int kFrontEndMusic = 9;

    // textId: a text holding the file name (0: no movie, the screen ends at once).
    MovieShell(CGolfShell* owner, int textId, int nextState);
    MovieShell(CGolfShell* owner, const CString& file, int nextState);
    ~MovieShell() override;

    // Stops the music now and starts the front-end music when the movie ends.
    void StopMusicDuringMovie();
    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;

    const std::string& GetPath() const { return path; }
    bool HasStarted() const { return started; }
    bool RestartsMusic() const { return restartMusic; }

private:
    void LocateMovie(const CString& name);
    void Play();
    void ReleaseGraph();
    void UpdateAnimationsIfBackBuffered();
    void PostToApp(int state);

    std::string path;
    platform::MoviePlayer player;
    bool started = false;
    bool restartMusic = false;
};
