#include "kytdb/settings/SummaryItemStorage.h"

#include "kytdb/core/EnumMatrix.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "kytdb/folder/DataFolder.h"
#include "kytdb/records/SummaryItemTable.h"
#include "kytdb/settings/SummaryItemSetup.h"

namespace kytdb::Data {
namespace {

constexpr int16_t kTrue = -1;

EnumMatrix MakeSummaryItemNames() {
    EnumMatrix names;
    for (const SummaryItemTable::CatalogueEntry& entry : SummaryItemTable::Catalogue()) {
        names.Add(entry.Type, entry.Name);
    }
    return names;
}

}  // namespace

const EnumMatrix& GetSummaryItemNames() {
    static const EnumMatrix names = MakeSummaryItemNames();
    return names;
}

int16_t GetSummaryItemIndexCount(int16_t eType) {
    return SummaryItemTable::IndexCount(eType);
}

int16_t GetSummaryItemDataType(int16_t eType) {
    return SummaryItemTable::DataType(eType);
}

std::shared_ptr<SummaryItemSetup> GetSummaryItemSetup(SummaryItemTypeEnum eType, int16_t intIndex) {
    if (intIndex > GetSummaryItemIndexCount(eType)) {
        ErrorDescriptions::RaiseError(KytErrorCode::IndexOutOfBounds, QString::number(intIndex));
    }
    const GlobalOptionsRecord& record = GetGlobalOptionsRecord();
    const int position = SummaryItemTable::FindSummaryItemEntry(record, eType, intIndex);
    if (position == 0) ErrorDescriptions::RaiseSubscriptOutOfRange();
    auto setup = NewSummaryItemSetup();
    setup->Init(eType, intIndex);
    setup->setVisible(record.SummaryItem(position).Visible != 0);
    setup->setVisibleIndex(record.SummaryItem(position).VisibleIndex);
    return setup;
}

void SaveSummaryItemSetup(SummaryItemSetup& objSetup) {
    GlobalOptionsRecord changed = GetGlobalOptionsRecord();
    int position = SummaryItemTable::FindSummaryItemEntry(changed, objSetup.TheType(), objSetup.TypeIndex());
    int16_t visibleIndex = objSetup.VisibleIndex();
    if (position == 0) {
        position = SummaryItemTable::CountSummaryItemEntries(changed) + 1;
        if (position > GlobalOptionsRecord::kSummaryItemCount) ErrorDescriptions::RaiseSubscriptOutOfRange();
        visibleIndex = static_cast<int16_t>(position);
        changed.SummaryItem(position).TheType = objSetup.TheType();
        changed.SummaryItem(position).TypeIndex = objSetup.TypeIndex();
    }
    changed.SummaryItem(position).Visible = objSetup.Visible() ? kTrue : 0;
    changed.SummaryItem(position).VisibleIndex = visibleIndex;
    StoreGlobalOptionsChange(changed);
    objSetup.setVisibleIndex(visibleIndex);
}

}  // namespace kytdb::Data
