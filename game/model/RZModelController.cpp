#include "game/model/RZModelController.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEString.h"
#include "game/model/RZDataFileReader.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModel.h"
#include "game/model/RZNearestKey.h"
#include "game/model/RZUnresolvedReferences.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/settings/RZModelGeneralSettings.h"

using namespace ge;

namespace {

// The calling thread's CPU time. A loading call's budget counts only the time the thread ran:
// on a busy machine a call that is preempted still does its share of the work, so the queue
// takes the same number of calls (frames) however busy the machine is, and the slowest call's
// own cost stays within the budget.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

RZModelController* s_sharedController = nullptr;
// The process-wide model id counter: the last id handed out (or registered, when higher).
uint32_t s_lastModelId = 0;
// The largest id a data file can name: connections read their id texts as signed integers.
constexpr uint32_t kLargestNamedId = 2147483647u;

const char* const kGeneralSettingsClassName = "RZModelGeneralSettings";

std::string dataFileName(const char* folder, const std::string& className, int32_t number, const char* suffix)
{
    return std::string(folder) + "/" + className + "." + std::to_string(number) + suffix;
}

} // namespace

RZModelController* RZModelController::shared()
{
    if (!s_sharedController) {
        // Published only once complete: the settings model built by the constructor takes its
        // id while no controller exists yet.
        auto* controller = new RZModelController();
        s_sharedController = controller;
    }
    return s_sharedController;
}

uint32_t RZModelController::nextId()
{
    // Skips 0 (the id of an entry without "id") and ids that registered models hold; the second
    // can only happen once the counter has wrapped after a data id near the top of the range.
    // Ids stay within those a connections entry can name, so that a reference written with the
    // id of a model made at run time finds that model.
    do {
        s_lastModelId = s_lastModelId >= kLargestNamedId ? 1 : s_lastModelId + 1;
    } while (s_sharedController && s_sharedController->m_idMap.count(s_lastModelId) != 0);
    return s_lastModelId;
}

RZModelController::RZModelController()
    : m_pClassDictionary(GERetained<GEDictionary>::adopt(new GEDictionary())),
      m_nClassIndex(-1),
      m_nFileNumber(0),
      m_nPhase(RZModelControllerDataTypeAttributes),
      m_nProgress(0),
      m_bDataFileIsFallback(false),
      m_pLoadedModels(GERetained<GEArray>::adopt(new GEArray()))
{
    m_pLoadedModels->init();
    for (const RZModelFactoryEntry& entry : rzModelFactoryTable()) {
        if (entry.name && entry.create)
            m_factories.push_back(Factory{entry.name, entry.create});
    }
    // std::string compares as unsigned bytes: the byte-wise order of the names.
    std::sort(m_factories.begin(), m_factories.end(),
              [](const Factory& a, const Factory& b) { return a.name < b.name; });
    m_factories.erase(std::unique(m_factories.begin(), m_factories.end(),
                                  [](const Factory& a, const Factory& b) { return a.name == b.name; }),
                      m_factories.end());

    m_pDefaultSettings = GERetained<RZModel>::adopt(new RZModelGeneralSettings());
    addModel(m_pDefaultSettings);
}

RZModelController::~RZModelController() = default;

const RZModelController::Factory* RZModelController::findFactory(const std::string& name) const
{
    auto it = std::lower_bound(m_factories.begin(), m_factories.end(), name,
                               [](const Factory& factory, const std::string& key) { return factory.name < key; });
    if (it == m_factories.end() || it->name != name)
        return nullptr;
    return &*it;
}

std::vector<std::string> RZModelController::registeredClassNames() const
{
    std::vector<std::string> names;
    names.reserve(m_factories.size());
    for (const Factory& factory : m_factories)
        names.push_back(factory.name);
    return names;
}

void RZModelController::registerModel(RZModel* model, unsigned int index, bool append, bool mapId)
{
    if (!model)
        return;
    const std::string& className = model->classNameText();
    GEArray* models = m_pClassDictionary->arrayForKey(className);
    if (!models) {
        models = new GEArray();
        models->init();
        m_pClassDictionary->setObject(models, className);
        models->release();
    }
    if (append || index >= models->count())
        models->addObject(model);
    else
        models->insertObject(model, index);

    if (!mapId)
        return;
    auto slot = m_idMap.find(model->id());
    if (slot != m_idMap.end() && slot->second != model && slot->second->isFromData() && !model->isFromData()) {
        // A model made at run time took its id before the data claimed it: it never takes a data
        // model's place, it moves to a fresh id instead.
        uint32_t taken = model->id();
        model->m_uId = nextId();
        RZLog("[RZModelController] id %u belongs to a data model: %s moves to id %u", taken, className.c_str(),
              model->id());
    }
    // Two entries of the data with one id (not one entry of a file read again): the later takes the
    // id, and with it the connections entry and every reference of that id; the earlier stays in
    // its class's list only.
    const RZModel* earlier = slot != m_idMap.end() ? slot->second : nullptr;
    if (earlier && earlier != model && earlier->isFromData() && model->isFromData() &&
        !(earlier->m_pDataFile == model->m_pDataFile && earlier->m_uDataFileRead != model->m_uDataFileRead)) {
        m_sharedIds.insert(model->id());
        const std::string id = std::to_string(model->id());
        reportOnce("[RZModelController] id " + id + " is used twice, by " + earlier->logNameWithName() + " in " +
                   earlier->dataFile() + " and by " + model->logNameWithName() + " in " + model->dataFile() +
                   ": the game keeps the later, " + model->logNameWithName() + ", for the id (its connections entry "
                   "and every reference to " + id + " reach it alone); give one of them an id of its own");
    }
    m_idMap[model->id()] = model;
    if (model->id() > s_lastModelId && model->id() <= kLargestNamedId)
        s_lastModelId = model->id();
}

void RZModelController::addModel(RZModel* model)
{
    registerModel(model, 0, true, true);
}

void RZModelController::insertModel(unsigned int index, RZModel* model)
{
    registerModel(model, index, false, true);
}

int RZModelController::indexOfModel(RZModel* model) const
{
    if (!model)
        return -1;
    GEArray* models = m_pClassDictionary->arrayForKey(model->classNameText());
    if (!models)
        return -1;
    unsigned int index = models->indexOfObject(model);
    return index == GE_INVALID_INDEX ? -1 : static_cast<int>(index);
}

void RZModelController::removeModel(RZModel* model)
{
    if (!model)
        return;
    auto it = m_idMap.find(model->id());
    // Only the model's own entry: another model registered later under the same id keeps it.
    if (it != m_idMap.end() && it->second == model)
        m_idMap.erase(it);
    if (GEArray* models = m_pClassDictionary->arrayForKey(model->classNameText())) {
        if (models->containsObject(model))
            models->removeObject(model);
    }
}

GEArray* RZModelController::getModelArray(const std::string& className) const
{
    return m_pClassDictionary->arrayForKey(className);
}

RZModel* RZModelController::getModel(uint32_t id) const
{
    auto it = m_idMap.find(id);
    return it == m_idMap.end() ? nullptr : it->second;
}

RZModel* RZModelController::getModel(const std::string& className) const
{
    GEArray* models = getModelArray(className);
    if (!models || models->count() == 0)
        return nullptr;
    return static_cast<RZModel*>(models->objectAtIndex(0));
}

bool RZModelController::loadDataForClass(const GEString* path, RZModelControllerDataType type)
{
    return path ? loadDataForClass(path->m_sString, type) : false;
}

bool RZModelController::loadDataForClass(const std::string& path, RZModelControllerDataType type)
{
    std::unique_ptr<RZDataFileReader> file = openDataFile(path, type, false);
    if (!file)
        return false;
    while (!file->check()) {
    }
    if (!file->succeeded()) {
        RZLog("[RZModelController] load data - fail");
        return false;
    }
    readEntries(*file, path, type, UINT_MAX, false);
    return true;
}

std::unique_ptr<RZDataFileReader> RZModelController::openDataFile(const std::string& path,
                                                                  RZModelControllerDataType type, bool allowWorker,
                                                                  bool log)
{
    GEFileUtils* fileUtils = GEFileUtils::sharedFileUtils();
    std::string fullPath = fileUtils->fullPathForFilename(path.c_str());
    if (!fileUtils->isFileExist(fullPath))
        return nullptr;
    if (log)
        RZLog("[RZModelController] load data(%d) for class from file: %s", static_cast<int>(type), path.c_str());
    return std::make_unique<RZDataFileReader>(fullPath, allowWorker && m_bWallClockPacing);
}

bool RZModelController::readEntries(RZDataFileReader& file, const std::string& fileName,
                                    RZModelControllerDataType type, unsigned int count, bool budgeted)
{
    const std::string* dataFile = &*m_dataFileNames.insert(fileName).first;
    for (unsigned int done = 0; done < count; done++) {
        // Checked before every entry but the call's first: one entry at most overruns the budget.
        // A file that has nothing left but its closing tags is finished in the same call, so
        // that a small file always takes one call.
        if (budgeted && done > 0 && overBudget() && !file.nearlyFinished())
            return false;
        GEDictionary* entry = file.nextEntry();
        if (!entry)
            return true;
        if (type == RZModelControllerDataTypeAttributes) {
            const GEString* className = rzTextObjectForKey(entry, "className");
            const Factory* factory = className ? findFactory(className->m_sString) : nullptr;
            if (!factory)
                reportUnknownClass(entry, fileName);
            if (RZModel* model = factory ? factory->create() : nullptr) {
                model->m_bFromData = true;
                model->m_pDataFile = dataFile;
                model->m_uDataFileRead = file.readNumber();
                model->initWithDictionary(entry);
                reportUnreadKeys(model, entry, type, fileName);
                addModel(model);
                // The controller keeps the creation reference: data models live on after clean().
                m_pLoadedModels->addObject(model);
                model->release();
            }
        } else {
            // Connection ids are read as signed integers; the attributes pass reads the same
            // text as unsigned, and both saturate the same way, so the two passes agree.
            uint32_t id = static_cast<uint32_t>(rzIntForKey(entry, "id"));
            if (RZModel* model = getModel(id)) {
                RZUnresolvedReferences::setReadingConnections(true);
                model->initConnectionsWithDictionary(entry);
                RZUnresolvedReferences::setReadingConnections(false);
                // The entry of an id that two entries use may be the other one's: its keys say
                // nothing of this model (the id's line says where its connections go).
                if (m_sharedIds.count(id) == 0)
                    reportUnreadKeys(model, entry, type, fileName);
            }
        }
        entry->release();
    }
    return false;
}

void RZModelController::clean()
{
    // A file still being read is dropped (waiting for its worker, if any).
    m_pDataFile.reset();
    m_bDataFileAhead = false;
    m_nClassIndex = -1;
    m_nFileNumber = 0;
    m_nPhase = RZModelControllerDataTypeAttributes;
    m_nProgress = 0;
    m_pClassDictionary->removeAllObjects();
    m_idMap.clear();
    m_sharedIds.clear();
    RZUnresolvedReferences::restart();
}

bool RZModelController::hasLoadedAttributesOf(const std::string& className) const
{
    if (m_nPhase != RZModelControllerDataTypeAttributes)
        return true;
    for (int32_t index = 0; index <= m_nClassIndex && index < static_cast<int32_t>(m_factories.size()); index++) {
        if (m_factories[static_cast<size_t>(index)].name == className)
            return true;
    }
    return false;
}

bool RZModelController::hasLoadedConnectionsOf(const std::string& className) const
{
    if (m_nPhase != RZModelControllerDataTypeConnections)
        return false;
    for (int32_t index = 0; index <= m_nClassIndex && index < static_cast<int32_t>(m_factories.size()); index++) {
        if (m_factories[static_cast<size_t>(index)].name == className)
            return true;
    }
    return false;
}

void RZModelController::releaseLoadedModels()
{
    m_pLoadedModels->removeAllObjects();
    m_reportedLines.clear();
}

void RZModelController::reportOnce(const std::string& line)
{
    // Whole: a line that lists what to write instead may be longer than RZLog keeps.
    if (m_reportedLines.insert(line).second)
        RZLogLine(line);
}

void RZModelController::reportUnknownClass(GEDictionary* entry, const std::string& fileName)
{
    const GEString* className = rzTextObjectForKey(entry, "className");
    const std::string written = className ? className->m_sString : std::string();
    const std::string name = rzTextForKey(entry ? entry->dictionaryForKey("Name") : nullptr, "value");
    const std::string who = (written.empty() ? std::string() : written + " ") + rzTextForKey(entry, "id") +
                            (name.empty() ? "" : " \"" + name + "\"");
    // Without a class name, the class the file is named after when there is one; else the class
    // names near the one written; when none is near, every class name.
    const std::vector<std::string> names = registeredClassNames();
    const std::string base = fileName.substr(fileName.rfind('/') + 1);
    const std::string fileClass = base.substr(0, base.find('.'));
    std::vector<std::string> choices;
    if (written.empty() && findFactory(fileClass)) {
        choices.push_back(fileClass);
    } else {
        for (int place : rzNearKeys(written, names))
            choices.push_back(names[static_cast<size_t>(place)]);
    }
    const std::string instead =
        choices.empty() ? "write one of the class names " + rzQuotedKeys(names)
                        : choices.size() == 1 ? "write \"" + choices.front() + "\""
                                              : "write one of " + rzChoicesFor(choices.front(), choices);
    reportOnce("[RZModelController] the entry " + who + " of " + fileName + " is skipped: " +
               (className ? "\"" + written + "\" is no class name of the game" : std::string("it has no \"className\"")) +
               "; " + instead + " as its \"className\"");
}

void RZModelController::reportUnreadKeys(RZModel* model, GEDictionary* entry, RZModelControllerDataType type,
                                         const std::string& fileName)
{
    // The start-up reads some files again through the queue: each model's key is said once.
    const std::string who = "[RZModelController] " + model->logNameWithName() + ": ";
    const std::vector<std::string> unreadKeys = model->unreadDataKeys(entry);
    const std::vector<std::string> dataKeys = unreadKeys.empty() ? std::vector<std::string>() : model->dataKeys();
    for (const std::string& key : unreadKeys) {
        const int nearest = rzNearestKey(key, dataKeys);
        reportOnce(who + "the key \"" + key + "\" is not one the class reads: ignored; " +
                   (nearest >= 0 ? "write \"" + dataKeys[static_cast<size_t>(nearest)] + "\" in " + fileName
                                 : "no key it reads is near it (the data-format reference lists them): remove it from " +
                                       fileName));
    }

    // A file of one pass names the other pass's file; "<class>.<n>.xml" stands in for either.
    const std::string attributesSuffix = ".attributes.xml";
    const std::string connectionsSuffix = ".connections.xml";
    auto endsWith = [&fileName](const std::string& suffix) {
        return fileName.size() >= suffix.size() &&
               fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    const bool connections = type == RZModelControllerDataTypeConnections;
    const bool ownPass = endsWith(connections ? connectionsSuffix : attributesSuffix);
    const std::string otherFile =
        ownPass ? fileName.substr(0, fileName.size() - (connections ? connectionsSuffix : attributesSuffix).size()) +
                      (connections ? attributesSuffix : connectionsSuffix)
                : std::string();
    for (const RZModel::UnreadAttributeKey& unread :
         model->unreadAttributeKeys(entry, !connections || !ownPass, connections || !ownPass)) {
        const RZPAttribute* attribute = unread.attribute;
        const char* typeName = RZPAttribute::typeName(attribute->type());
        const std::string kind = std::string(std::strchr("AEIOU", typeName[0]) ? "an " : "a ") + typeName;
        std::vector<const char*> readHere;
        std::vector<const char*> readThere;
        attribute->appendReadKeys(readHere, connections);
        if (!ownPass)
            attribute->appendReadKeys(readHere, !connections);
        else
            attribute->appendReadKeys(readThere, !connections);
        const std::vector<std::string> here(readHere.begin(), readHere.end());
        std::string instead;
        const int nearest = rzNearestKey(unread.key, here);
        if (nearest >= 0) {
            instead = "write \"" + here[static_cast<size_t>(nearest)] + "\" in " + fileName;
        } else if (std::any_of(readThere.begin(), readThere.end(),
                               [&unread](const char* k) { return unread.key == k; })) {
            instead = kind + " attribute reads it from the " + (connections ? "attributes" : "connections") +
                      " file: write it in " + otherFile;
        } else {
            instead = kind + " attribute reads " + (here.empty() ? std::string("no key") : rzQuotedKeys(here)) +
                      " in " + fileName;
        }
        reportOnce(who + "the key \"" + unread.key + "\" in \"" + attribute->nameText() + "\" is not one " + kind +
                   " attribute reads: ignored; " + instead);
    }

    if (connections)
        return;
    for (const RZPAttributeEnum* enumeration : model->unreadEnumerationKeys(entry)) {
        const std::string choices = rzChoicesFor(enumeration->stringValueText(), enumeration->readKeys());
        reportOnce(who + "\"" + enumeration->nameText() + "\" selects \"" + enumeration->stringValueText() +
                   "\", which is not one of its keys: read as " + enumeration->otherKeyReading() + "; write one of " +
                   choices + " in " + fileName);
    }
}

std::string RZModelController::queueFileName(const char* folder, bool fallback) const
{
    const std::string& className = m_factories[static_cast<size_t>(m_nClassIndex + 1)].name;
    const char* suffix = fallback                                              ? ".xml"
                         : m_nPhase == RZModelControllerDataTypeAttributes ? ".attributes.xml"
                                                                           : ".connections.xml";
    return dataFileName(folder, className, m_nFileNumber, suffix);
}

bool RZModelController::overBudget() const
{
    return m_bWallClockPacing && threadCpuMilliseconds() - m_fCallStartMilliseconds >= kCallBudgetMilliseconds;
}

int RZModelController::updateLoadingQueue(const char* folder)
{
    if (!folder)
        folder = "";
    m_fCallStartMilliseconds = threadCpuMilliseconds();
    const int32_t classCount = static_cast<int32_t>(m_factories.size());
    if (m_nClassIndex >= 0 && classCount > 0) {
        float finished = static_cast<float>(m_nClassIndex) / static_cast<float>(classCount) * 50.0f;
        m_nProgress = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(m_nPhase) * 50) + finished);
    }
    if (m_pDataFile) {
        if (m_bDataFileAhead) {
            // Read ahead by the previous call: this is its call.
            m_bDataFileAhead = false;
            RZLog("[RZModelController] load data(%d) for class from file: %s", static_cast<int>(m_nPhase),
                  m_sDataFileName.c_str());
        }
        return continueDataFile(folder);
    }

    if (m_nClassIndex + 1 >= classCount) {
        if (m_nPhase != RZModelControllerDataTypeAttributes) {
            // Loading is complete: what still names no model stays unresolved.
            RZUnresolvedReferences::loadingFinished([this](uint32_t id) { return getModel(id) != nullptr; });
            return 1;
        }
        RZLog("LOADING CONNECTIONS ----------------------------------------------------------");
        // Every model exists now. Without a settings file the runtime still finds settings: the
        // shared defaults join the settings class. They stay out of the id map, whose ids belong
        // to the data (the defaults' counter id may equal an id the data uses).
        if (!getModel(kGeneralSettingsClassName))
            registerModel(RZModelGeneralSettings::shared(), 0, true, false);
        m_nClassIndex = -1;
        m_nFileNumber = 0;
        m_nPhase = RZModelControllerDataTypeConnections;
        readAhead(folder);
        return 0;
    }

    // The class's next file under its own name, else under the fallback name; when neither
    // exists the class is finished.
    const RZModelControllerDataType type = m_nPhase;
    m_bDataFileIsFallback = false;
    m_pDataFile = openDataFile(queueFileName(folder, false), type, true);
    if (!m_pDataFile) {
        m_bDataFileIsFallback = true;
        m_pDataFile = openDataFile(queueFileName(folder, true), type, true);
    }
    if (!m_pDataFile) {
        reportFileAfterTheLast(folder);
        m_nClassIndex++;
        m_nFileNumber = 0;
        readAhead(folder);
        return 0;
    }
    return continueDataFile(folder);
}

void RZModelController::reportFileAfterTheLast(const char* folder)
{
    // A file numbered past the missing one is never read: most likely files numbered from 1.
    GEFileUtils* files = GEFileUtils::sharedFileUtils();
    const std::string& className = m_factories[static_cast<size_t>(m_nClassIndex + 1)].name;
    const char* own = m_nPhase == RZModelControllerDataTypeAttributes ? ".attributes.xml" : ".connections.xml";
    for (const char* suffix : {own, ".xml"}) {
        const std::string next = dataFileName(folder, className, m_nFileNumber + 1, suffix);
        if (!files->isFileExist(files->fullPathForFilename(next.c_str())))
            continue;
        reportOnce("[RZModelController] " + next + " is not read: the files of a class are read from number 0 up to "
                   "the first missing number, and " + queueFileName(folder, false) + " (or " +
                   queueFileName(folder, true) + ") is missing; rename it " +
                   dataFileName(folder, className, m_nFileNumber, suffix));
    }
}

void RZModelController::readAhead(const char* folder)
{
    if (m_pDataFile || overBudget() || m_nClassIndex + 1 >= static_cast<int32_t>(m_factories.size()))
        return;
    const RZModelControllerDataType type = m_nPhase;
    m_bDataFileIsFallback = false;
    m_sDataFileName = queueFileName(folder, false);
    m_pDataFile = openDataFile(m_sDataFileName, type, true, false);
    if (!m_pDataFile) {
        m_bDataFileIsFallback = true;
        m_sDataFileName = queueFileName(folder, true);
        m_pDataFile = openDataFile(m_sDataFileName, type, true, false);
    }
    if (!m_pDataFile)
        return;
    m_bDataFileAhead = true;
    while (!overBudget()) {
        if (!m_pDataFile->check()) {
            if (m_pDataFile->checkingOnWorker())
                return;
            continue;
        }
        if (!m_pDataFile->parseAhead())
            return;
    }
}

int RZModelController::continueDataFile(const char* folder)
{
    // Checking goes a slice at a time (or on a worker, which the calls do not wait for); the
    // entries are built only once the whole file is known good.
    while (!m_pDataFile->check()) {
        if (m_pDataFile->checkingOnWorker() || overBudget())
            return 0;
    }
    const RZModelControllerDataType type = m_nPhase;
    if (!m_pDataFile->succeeded()) {
        // An unreadable file counts as missing: its fallback is tried in the same call.
        RZLog("[RZModelController] load data - fail");
        m_pDataFile.reset();
        if (!m_bDataFileIsFallback) {
            m_bDataFileIsFallback = true;
            m_pDataFile = openDataFile(queueFileName(folder, true), type, true);
            if (m_pDataFile)
                return continueDataFile(folder);
        }
        m_nClassIndex++;
        m_nFileNumber = 0;
        readAhead(folder);
        return 0;
    }
    if (!readEntries(*m_pDataFile, queueFileName(folder, m_bDataFileIsFallback), type, kEntriesPerCall, true))
        return 0;
    m_pDataFile.reset();
    m_nFileNumber++;
    readAhead(folder);
    return 0;
}
