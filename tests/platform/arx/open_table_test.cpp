// The table of open objects against a reference map: any mix of filing, replacing and
// removing leaves every entry findable and nothing else, through growth and long churn
// (removal shifts followers back, which a wrong distance test would break silently).
#include "arx/objects/open_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "arx/db/object_record.h"

namespace mdlx::test {
namespace {

using Record = db::ObjectRecord;

AcDbObject* objectNumber(std::size_t n) {
    return reinterpret_cast<AcDbObject*>(static_cast<std::uintptr_t>(8 * (n + 1)));
}

void expectSame(const arx::OpenTable& table,
                const std::unordered_map<const Record*, AcDbObject*>& ref,
                const std::vector<Record>& records, const char* when) {
    ASSERT_EQ(table.size(), ref.size()) << when;
    for (const Record& r : records) {
        auto it = ref.find(&r);
        ASSERT_EQ(table.find(&r), it == ref.end() ? nullptr : it->second) << when;
    }
    std::size_t visited = 0;
    table.forEach([&](const Record* r, AcDbObject* obj) {
        ++visited;
        EXPECT_EQ(ref.at(r), obj) << when;
    });
    EXPECT_EQ(visited, ref.size()) << when;
}

TEST(OpenTable, AgreesWithAMapThroughGrowthAndChurn) {
    // Records side by side, as a store keeps them: neighbours must not crowd one bucket.
    std::vector<Record> records(5000);
    arx::OpenTable table;
    std::unordered_map<const Record*, AcDbObject*> ref;
    EXPECT_EQ(table.find(&records[0]), nullptr);
    table.erase(&records[0]);  // nothing filed yet
    for (std::size_t i = 0; i < records.size(); i += 2) {
        table.set(&records[i], objectNumber(i));
        ref[&records[i]] = objectNumber(i);
    }
    expectSame(table, ref, records, "after filing every other record");

    std::mt19937 random(17);
    for (int step = 0; step < 200000; ++step) {
        const Record* r = &records[random() % records.size()];
        switch (random() % 3) {
            case 0:
            case 1:
                table.erase(r);
                ref.erase(r);
                break;
            default:
                table.set(r, objectNumber(step));
                ref[r] = objectNumber(step);
                break;
        }
        if (step % 20000 == 0) expectSame(table, ref, records, "during churn");
    }
    expectSame(table, ref, records, "after churn");

    table.clear();
    ref.clear();
    expectSame(table, ref, records, "after clearing");
    table.set(&records[3], objectNumber(3));
    ref[&records[3]] = objectNumber(3);
    expectSame(table, ref, records, "filed again after clearing");
}

}  // namespace
}  // namespace mdlx::test
