/*
 * Filters a kind's field table by section, and sorts that selection for the completeness test.
 */
#include "document/kind.h"

#include <algorithm>

std::vector<FieldId> DocumentKind::sectionFields(Section s) const
{
    std::vector<FieldId> result;
    for (const FieldDef &f : fields)
        if (f.section == s)
            result.push_back(f.id);
    return result;
}

std::vector<FieldId> DocumentKind::completenessOrder(Section s) const
{
    std::vector<FieldId> result = sectionFields(s);
    // Fields of one section need distinct completeOrder values, as std::sort leaves ties in
    // unspecified order.
    std::sort(result.begin(), result.end(),
              [this](FieldId a, FieldId b) { return field(a).completeOrder < field(b).completeOrder; });
    return result;
}

QString accessibleNameOf(const FieldDef &f)
{
    // With both nullptr, the result is empty.
    return QLatin1String(f.accessibleName ? f.accessibleName : f.label);
}
