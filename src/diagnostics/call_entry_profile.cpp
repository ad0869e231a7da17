// The stack-use profile of the call-entry collector.
#include "diagnostics/diagnostics.h"

#include "platform/text_out.h"

int ce_profile_json(char* buffer, int size)
{
    // The call-entry collector is compiled out: the "no frame yet" object.
    if (!buffer || size <= 0) return 0;
    TextOut out(buffer, static_cast<size_t>(size));
    const char* text = "{\"cur_frame\":4294967295,\"cur_entries\":0,\"cur_max_kb\":0,"
                       "\"trip\":{\"frame\":0,\"kb\":0,\"base\":\"0x0\",\"dealloc\":\"0x0\",\"sp\":\"0x0\"},"
                       "\"frames\":[]}";
    for (const char* p = text; *p && out.room() > 0; ++p) out.ch(*p);
    return static_cast<int>(out.size());
}
