#include "profile/CampaignHost.h"


namespace {

CampaignHost standIn;
CampaignHost *installed = nullptr;

} // namespace

CampaignHost &campaignHost()
{
    return installed ? *installed : standIn;
}

void installCampaignHost(CampaignHost *host)
{
    installed = host;
}
