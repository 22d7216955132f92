#pragma once
// One sound clip of the game, shipped as "data/sounds/RZModelSound_ID<id>.mp3". Screens, assets,
// buttons and the character selector play it through this model: as a short effect on the effect
// audio engine or as background music on the music facade. The model remembers the last effect it
// started and whether it plays the background music, so that starting one kind stops the other.
// Nothing starts while the player's sound switch is off.
//
// Several runtime objects share one sound model (every unit of an obstacle plays its idle loop
// through the same model), so an effect is stopped only by the id its caller got from play: a
// negative id stops no effect, never the one another caller started last.
#include <memory>
#include <string>

#include "game/model/RZModel.h"

class RZModelSound : public RZModel {
public:
    explicit RZModelSound(const ge::GEString& name = "");
    // Stops the background music when this sound plays it, otherwise drops the file from the
    // effect engine's cache.
    ~RZModelSound() override;

    // The base's reading; a sound read from a data file whose file (filePath) is missing is named
    // once: it would play nothing, and say nothing when it should.
    void initWithDictionary(ge::GEDictionary* dictionary) override;

    // Starts the file on the effect engine and returns its audio id (-1 while muted or when the
    // engine could not start it). A background music this sound plays stops first. The id is
    // remembered until a non-looping play ends, stop, or playAsBackground.
    int play(bool loop);
    // Plays the file as the background music (nothing while muted), forgetting a remembered
    // effect and dropping the file from the effect engine's cache.
    void playAsBackground(bool loop);
    // Stops the effect of that id (none for a negative id; the remembered id is forgotten when it
    // is this one) and the background music when this sound plays it. Returns 0.
    int stop(int audioId);
    // The effect engine's stop of that id only.
    void stopSound(int audioId);
    // The effect's volume; a negative id means the remembered one.
    void setVolume(int audioId, float volume);
    // Preloads nothing (the effect engine loads on first play).
    void preload();

    // The path every play uses.
    std::string filePath() const;
    // The id of the last effect started and still known to play; -1 when none.
    int audioId() const { return m_pState->audioId; }
    bool isBackground() const { return m_pState->background; }

private:
    struct PlayState {
        int audioId = -1;
        bool background = false;
    };
    static bool isMuted();
    void stopBackgroundMusic();

    // Shared with the finish callbacks, which outlive the model when it goes first.
    std::shared_ptr<PlayState> m_pState;
};
