#pragma once
// Builds the game's models from the data files and keeps them: by class name (an array per
// class, in registration order) and by id (one map). Owns the registry of model factories and
// the loading queue that the loading screen advances one data file per frame.
//
// Data files are property lists whose "ROOT" array holds one entry per model, read in two
// passes: "<folder>/<class>.<n>.attributes.xml" builds and reads the models, then
// "<folder>/<class>.<n>.connections.xml" resolves their references by id; "<folder>/<class>.<n>.xml"
// stands in for either. Classes load in byte-wise order of their names, files numbered from 0
// until the first missing number.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/GERetained.h"

#include "game/model/RZModelRegistry.h"

namespace ge {
class GEArray;
class GEDictionary;
class GEString;
}

class RZDataFileReader;
class RZModel;

enum RZModelControllerDataType : int32_t {
    RZModelControllerDataTypeAttributes = 0,
    RZModelControllerDataTypeConnections = 1,
};

class RZModelController {
public:
    // The process-wide controller. The first call builds it, registers the factories and adds
    // one general-settings model with its defaults, so that settings exist before any file is read.
    static RZModelController* shared();
    // The next model id: the first model gets 1. Never hands out 0, an id that a registered
    // model holds (the counter also moves past every id registered, see addModel) or an id above
    // 2147483647, which no connections entry can name (it wraps to 1 instead).
    static uint32_t nextId();

    virtual ~RZModelController();

    // Appends the model to the array of its class and maps its id to it (replacing a model that
    // had the id). Registering an id above the id counter (up to 2147483647) moves the counter up
    // to it, so that models made later never take an id the data uses. A model made at run time whose id a data
    // model holds gets a fresh id instead of replacing it (logged).
    void addModel(RZModel* model);
    // The same, inserting at the index of the class array (appending when the index is past the end).
    void insertModel(unsigned int index, RZModel* model);
    // The model's index in its class array, or -1.
    int indexOfModel(RZModel* model) const;
    // Removes the model from its class array and drops the id map's entry for its id.
    void removeModel(RZModel* model);

    // The class array, or null when no model of the class is registered.
    ge::GEArray* getModelArray(const std::string& className) const;
    // The model registered under the id, or null.
    RZModel* getModel(uint32_t id) const;
    // The first model of the class, or null.
    RZModel* getModel(const std::string& className) const;

    // Loads one data file at once: true when it existed and was read. Attributes entries build a
    // model with the factory of their "className" (entries without a known class are skipped);
    // connections entries hand themselves to the model registered under their "id" (unknown ids
    // are skipped).
    bool loadDataForClass(const ge::GEString* path, RZModelControllerDataType type);
    bool loadDataForClass(const std::string& path, RZModelControllerDataType type);

    // The last computed loading progress, 0 to 98.
    int fileLoadingProgress() const { return m_nProgress; }
    // Restarts the queue and drops every registration. The models are not destroyed: the data
    // models stay alive (see releaseLoadedModels), and the factory registry and id counter stay.
    void clean();
    // Advances the loading queue within one data file of the folder; 1 once the whole queue is
    // finished (and on every later call until clean), else 0. A data file is first checked (a
    // large one on a worker thread, while the calls return at once), then its entries are built
    // one at a time; a call stops once it has run kCallBudgetMilliseconds (looked at before each
    // entry and each slice of checking), so that no call holds the frame for long, and a small
    // file loads in one call.
    int updateLoadingQueue(const char* folder);
    // Paced by the clock (the default): each call of the queue stops once its budget of the
    // calling thread's CPU time has passed, and a large file is checked on a worker while the
    // calls return at once. Unpaced,
    // each call does a fixed amount of work (a file checked whole on the calling thread, then up to
    // kEntriesPerCall entries), so a folder takes the same number of calls on every run, however
    // busy the machine: what a repeatable run needs.
    void setWallClockPacing(bool paced) { m_bWallClockPacing = paced; }
    bool isWallClockPaced() const { return m_bWallClockPacing; }

    // A call of the loading queue builds at most kEntriesPerCall entries of a data file, and stops
    // early once kCallBudgetMilliseconds have passed; it always makes some progress. What is left
    // of the budget when the call's own file (or class) is done goes to reading the next call's
    // file ahead: opening it, checking it and parsing its entries, so that its own call mostly
    // builds models and a file that fits the budget is loaded in one call. The budget keeps the
    // slowest call (budget plus one entry) well under half a frame. It counts the thread's CPU
    // time, not the wall clock: a call preempted on a busy machine still does its share, so the
    // queue needs the same number of frames there as on a quiet one.
    static constexpr unsigned int kEntriesPerCall = 256;
    static constexpr double kCallBudgetMilliseconds = 5.0;

    // Whether the loading queue has read every attributes file of the class (so its models exist
    // with their attributes), in the current run of the queue.
    bool hasLoadedAttributesOf(const std::string& className) const;
    // Whether the loading queue has read every connections file of the class (so its models'
    // references are resolved), in the current run of the queue.
    bool hasLoadedConnectionsOf(const std::string& className) const;

    // Logs the line, whole (RZLogLine), unless it was logged before (until releaseLoadedModels):
    // what is wrong with the data is said once, although start-up reads some files twice.
    void reportOnce(const std::string& line);

    // The registry names in loading order.
    std::vector<std::string> registeredClassNames() const;

    // Models built from data files live until the process ends, because the runtime keeps plain
    // pointers to them; the controller holds their creation reference. This drops those
    // references, destroying every data model that nothing else retains: only for tools, tests
    // and fuzzers that read many data sets in one process. Call clean() first.
    void releaseLoadedModels();

    // The general-settings model built with the controller: the defaults that the runtime falls
    // back to when no settings were read.
    RZModel* defaultSettingsModel() const { return m_pDefaultSettings; }

private:
    RZModelController();

    struct Factory {
        std::string name;
        RZModelFactory create;
    };

    const Factory* findFactory(const std::string& name) const;
    void registerModel(RZModel* model, unsigned int index, bool append, bool mapId);
    // Starts reading the data file when it exists (logging its load line unless `log` is false);
    // null when it does not.
    std::unique_ptr<RZDataFileReader> openDataFile(const std::string& path, RZModelControllerDataType type,
                                                   bool allowWorker, bool log = true);
    // With what is left of the call's budget, opens the file the next call will read and checks
    // and parses it ahead (no model is built, nothing is logged: that stays the next call's).
    void readAhead(const char* folder);
    // Reads up to `count` entries of the file (stopping early as described at kEntriesPerCall
    // when `budgeted`): builds their models, or resolves their connections. True when the file
    // has no entries left.
    bool readEntries(RZDataFileReader& file, const std::string& fileName, RZModelControllerDataType type,
                     unsigned int count, bool budgeted);
    // Logs, once per model and key, each key of the entry that the model does not read, each key
    // of an attribute's sub-dictionary that the attribute does not read from this file, and (from
    // an attributes file) each enumeration that selects a key its class does not read: with what
    // to write instead, in which file.
    void reportUnreadKeys(RZModel* model, ge::GEDictionary* entry, RZModelControllerDataType type,
                          const std::string& fileName);
    // Names an attributes entry whose "className" is missing or names no class (it is skipped),
    // with the class names near it, in which file.
    void reportUnknownClass(ge::GEDictionary* entry, const std::string& fileName);
    // Names a data file of the current class numbered one past the file that ends the class:
    // the queue never reads it.
    void reportFileAfterTheLast(const char* folder);
    // The queue's step within its open data file.
    int continueDataFile(const char* folder);
    // The name of the current class's current data file ("attributes"/"connections" or fallback).
    std::string queueFileName(const char* folder, bool fallback) const;

    // Class name -> GEArray of that class's registered models.
    ge::GERetained<ge::GEDictionary> m_pClassDictionary;
    // Sorted by byte-wise comparison of the names: the loading order.
    std::vector<Factory> m_factories;
    // Id -> the model last registered with it (not retained).
    std::map<uint32_t, RZModel*> m_idMap;
    // The ids that two models of the data were registered with (until clean).
    std::set<uint32_t> m_sharedIds;
    // Index of the last class whose files are finished in the current phase; -1 before the first.
    int32_t m_nClassIndex;
    // Number of the next data file of the current class.
    int32_t m_nFileNumber;
    // The pass in progress: attributes files first, then connections files.
    RZModelControllerDataType m_nPhase;
    int32_t m_nProgress;
    // The data file the queue is reading, and whether it is the fallback name.
    std::unique_ptr<RZDataFileReader> m_pDataFile;
    // Lines already logged by reportOnce (kept until releaseLoadedModels).
    std::set<std::string> m_reportedLines;
    // The names of the data files read, which the models read from them point to.
    std::set<std::string> m_dataFileNames;
    bool m_bDataFileIsFallback;
    bool m_bWallClockPacing = true;
    // The data file was opened ahead by the previous call under this name: its call logs it.
    bool m_bDataFileAhead = false;
    std::string m_sDataFileName;
    // When the current call of the loading queue began, and whether its time is up.
    double m_fCallStartMilliseconds = 0.0;
    bool overBudget() const;
    // The creation reference of every model built from a data file.
    ge::GERetained<ge::GEArray> m_pLoadedModels;
    // The general-settings model made with the controller: the defaults the runtime falls back to.
    ge::GERetained<RZModel> m_pDefaultSettings;
};
