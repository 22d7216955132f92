// The data-format reference: the build wrote it, it covers every class of the model registry,
// and it agrees with the generator's own description of the data form (attributes, enumeration
// keys, the other keys of the entries).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/RZDataFormatReference.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelRegistry.h"
#include "tests/support/TestSupport.h"
#include "tools/samplegen/Schema.h"

namespace {

// The part of the reference under "## <name>", up to the next heading of that level.
std::string sectionOf(const std::string& reference, const std::string& name)
{
    const std::string heading = "\n## " + name + "\n";
    size_t start = reference.find(heading);
    if (start == std::string::npos)
        return {};
    size_t end = reference.find("\n## ", start + heading.size());
    return reference.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

TEST(DataFormatReference, TheBuildWroteIt)
{
    EXPECT_EQ(testsupport::readFile(QUORVEL_DATA_FORMAT_DOC), rzDataFormatReference());
}

TEST(DataFormatReference, ListsEveryRegistryClassWithItsAttributesKeysAndEnumerationKeys)
{
    const std::string reference = rzDataFormatReference();
    size_t classes = 0;
    for (const RZModelFactoryEntry& entry : rzModelFactoryTable()) {
        SCOPED_TRACE(entry.name);
        classes++;
        const std::string section = sectionOf(reference, entry.name);
        ASSERT_FALSE(section.empty()) << "no section for the class";
        const samplegen::ClassSchema* schema = samplegen::schemaFor(entry.name);
        ASSERT_NE(schema, nullptr);
        for (const samplegen::AttrSchema& attribute : schema->attributes) {
            const std::string row = "\n| " + attribute.name + " | " + samplegen::attrTypeName(attribute.type) + " | ";
            const size_t at = section.find(row);
            ASSERT_NE(at, std::string::npos) << "no row " << row;
            const std::string line = section.substr(at + 1, section.find('\n', at + 1) - at - 1);
            if (attribute.type != samplegen::AttrType::Enum || attribute.rule != samplegen::EnumRule::offered)
                continue;
            for (const std::string& key : attribute.keys) {
                // The loading counter is shown by the runtime but not offered by the label model.
                if (key != samplegen::kLoadingCounterKey) {
                    EXPECT_NE(line.find("`" + key + "`"), std::string::npos) << line << " lacks " << key;
                }
            }
        }
        // The keys besides the attributes are the ones the runtime reads and reports unknown ones
        // against: every plain key and reference list the generator writes is among them.
        std::vector<std::string> keys = schema->plainKeys;
        for (const auto& [key, targets] : schema->idLists)
            keys.push_back(key);
        for (const auto& [key, targets] : schema->singleIds)
            keys.push_back(key);
        const size_t keysLine = section.find("Keys of the entry besides the attributes: ");
        ASSERT_NE(keysLine, std::string::npos);
        const std::string line = section.substr(keysLine, section.find('\n', keysLine) - keysLine);
        for (const std::string& key : keys)
            EXPECT_NE(line.find("`" + key + "`"), std::string::npos) << line << " lacks " << key;
    }
    EXPECT_EQ(classes, samplegen::registryNames().size());
}
