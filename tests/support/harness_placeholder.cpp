// The headless test harness lives in this folder.
