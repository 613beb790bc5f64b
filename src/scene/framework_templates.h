// The packaged templates of the global objects, named after their types so that
// GlobalObject<T>::GetInstance can find them: "LanguageLocalizationManager" and "UIDebug".
#pragma once

namespace rf {

// Once per process, before the first GetInstance.
void registerFrameworkTemplates();

}  // namespace rf
