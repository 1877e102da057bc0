#include "quiz/package_loader.h"

void loadQuizPackage(QuizRecord& rec) { (void)rec; }
