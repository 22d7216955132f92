#pragma once
// The game's engine application: the one instance of the engine application class for the whole
// process. It owns the start-up road of the runtime (random seed, short-sound engine, GL view,
// design resolution and policy, the loading screen, the low-performance decision) and the end of
// loading (scheduledLoading), which the loading screen drives one data file per frame until the
// model controller reports that every file is loaded; then it finishes the settings, services, ads
// and sprite atlases and shows the first real screen, once. It also reacts to the application
// going to the background and coming back.
#include "engine/platform/GEApplication.h"

class RZPAppDelegate : public ge::GEApplication {
public:
    // The design resolution the GL view gets (the general settings' own is 1156 wide or high).
    static constexpr float kDesignLongSide = 1136.0f;
    static constexpr float kDesignShortSide = 640.0f;
    // Starting the loading screen for longer than this turns low-performance mode on.
    static constexpr float kLowPerformanceLoadingTime = 0.4f;

    RZPAppDelegate();
    ~RZPAppDelegate() override;

    // The start-up road; true.
    bool applicationDidFinishLaunching() override;
    // Pauses a running game field, saves, stops the animation, pauses music and sounds.
    void applicationDidEnterBackground() override;
    // Loads the progress, restarts the animation and, unless muted, music and sounds.
    void applicationWillEnterForeground() override;

    // True; nothing else.
    virtual bool initInstance();

    // A repeatable run, asked for before the launch: the process's random generator starts from
    // seed instead of the clock, the loading queue does a fixed amount of work per frame instead
    // of a share of wall-clock time, and low-performance mode stays off whatever the start-up took
    // on this machine. With the same seed, the same touches at the same frames and the manual frame
    // clock, every frame is the same.
    void setRandomSeed(unsigned int seed);
    bool hasRandomSeed() const { return m_bSeeded; }
    // One loading step; when the queue is complete, the end of loading (once).
    void scheduledLoading();

    // The resolution policy for a screen adjustment: 0 -> 1 (cover), 2 -> 4 (fixed width), else 3.
    static int resolutionPolicyForScreenAdjustment(int screenAdjustment);
    // The start-up time in seconds from the differences of the clock's seconds and microseconds,
    // in single precision, and whether it turns low-performance mode on (more than 0.4 s).
    static float loadingTime(long long secondsDifference, long long microsecondsDifference);
    static bool isLowPerformanceLoadingTime(float seconds);

    // The end of loading has run (it runs once, also when no first screen could be built).
    bool isLoadingFinished() const { return m_bLoadingFinished; }

private:
    // Starts reading the atlases ahead once their models exist, and makes one decoded atlas
    // texture per loading step, so that the end of loading does not decode and upload them all
    // in one frame. True when this step made a piece of an atlas texture.
    bool prepareAtlases();
    // The textures the game draws only once a screen or play reaches them (the fonts' glyph
    // pages, the lights' map, the fallback maps of trails and flags without a texture of their
    // own, and the images kept out of the atlases) are read ahead as soon as the models that name
    // them are loaded, and made a piece per loading step in the steps that make no atlas piece,
    // so that neither the end of loading nor a frame of play decodes or uploads them.
    void prepareLaterTextures(bool atlasStepTaken);

    // The end of loading has run; later steps do nothing.
    bool m_bLoadingFinished;
    // The atlases' sheets were handed to the sprite-frame cache to be read ahead.
    bool m_bAtlasesPrepared;
    // Which of the later textures were handed to the texture cache to be read ahead.
    bool m_bFontPagesPrepared = false;
    bool m_bLightMapPrepared = false;
    bool m_bImagesPrepared = false;
    bool m_bSeeded = false;
    unsigned int m_nSeed = 0;
};
