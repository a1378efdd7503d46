#include "util/AnswerBody.h"

#include "util/ConfidenceRatingSummaryBody.h"

#include <QMetaType>

void registerAnswerTallyMetaTypes()
{
    // Registering a name again for the same type is harmless, so this can run
    // beside any other place that registers these names.
    static const bool registered = [] {
        qRegisterMetaType<AnswerBody>("AnswerBody");
        qRegisterMetaType<ConfidenceRatingSummaryBody>("ConfidenceRatingSummaryBody");
        qRegisterMetaType<Answers>("Answers");
        qRegisterMetaType<StringToStringMap>("StringToStringMap");
        qRegisterMetaType<ConfidenceRatings>("ConfidenceRatings");
        return true;
    }();
    Q_UNUSED(registered);
}
