var Lxconfig={
   "Lx" : {
      "PanoramaSet" : {
         "Panorama" : [
            {
               "Lximages" : {
                  "Lxmoblie" : { "Lximage" : [ { "attributes" : { "Lxpath" : "Lxscene/hall/Iphone/hall_0.jpg", "Lxtype" : "cylinder" } } ] },
                  "Lxpc" : { "Lximage" : [ { "attributes" : { "Lxpath" : "Lxscene/hall/Ipad/hall_0.jpg", "Lxtype" : "cylinder" } } ] },
                  "attributes" : { "Lxtype" : "cylinder" }
               },
               "Lxpreview" : { "attributes" : { "Lxpath" : "Lxscene/pre_hall.jpg" } },
               "attributes" : { "Lxid" : "hall", "Lxmode" : "standard", "Lxspeed" : "10" }
            },
            {
               "Lximages" : {
                  "Lxmoblie" : { "Lximage" : [ { "attributes" : { "Lxpath" : "Lxscene/garden/Iphone/garden_0.jpg", "Lxtype" : "cylinder" } } ] },
                  "Lxpc" : { "Lximage" : [ { "attributes" : { "Lxpath" : "Lxscene/garden/Ipad/garden_0.jpg", "Lxtype" : "cylinder" } } ] },
                  "attributes" : { "Lxtype" : "cylinder" }
               },
               "Lxpreview" : { "attributes" : { "Lxpath" : "Lxscene/pre_garden.jpg" } },
               "attributes" : { "Lxid" : "garden", "Lxmode" : "standard", "Lxspeed" : "10" }
            }
         ]
      }
   }
}
