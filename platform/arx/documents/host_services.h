// The host application's services to the database layer: the working database.
#pragma once

class AcDbDatabase;

class AcDbHostApplicationServices {
public:
    // The database that calls without a database argument work on: the current
    // document's, unless set otherwise; null without documents.
    AcDbDatabase* workingDatabase() const;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
