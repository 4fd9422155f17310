/*
 * Builds the single constant that describes the CV on the first call of cvKind(), and returns a
 * reference to that same object ever after.
 */
#include "kinds/cv/cvkind.h"

const DocumentKind &cvKind()
{
    static const DocumentKind kind{
        "Curriculum Vitae",
        Fields,
        Sections,
        CvKind::Headings,
        CvKind::Rules,
        FileFormat{CvKind::Header, CvKind::EndTag, CvKind::Tags},
        CvKind::DateFields,
        CvKind::Placeholders,
        JsonResume::Places{CvKind::Places, CvKind::ForeignPlaces, FieldId::Address_memo},
        CvKind::lookModel,
        FieldId::Name_edit,
    };
    return kind;
}
